#pragma once
// The page tree of the update server as static files, for a web server or CDN to serve:
// every address without a query becomes the file of the same path, holding exactly the
// body the server answers for it.
#include <string>

#include "UpdatePages.h"

// Writes the tree into dir, which must be missing or empty. The files are written into a
// sibling folder first and moved into place at the end, so dir is complete or absent.
// *written receives the number of pages. False with *error, and nothing left behind.
bool ExportPageTree(const UpdatePages& pages, const std::string& dir, int* written, std::string* error);

// For a server that follows upstreams: the new tree is written beside dir and switched in
// with one rename; an older tree in dir is exchanged with it and then removed, so a web
// server sees the old tree or the new one, never a mix.
bool ReplaceExportedTree(const UpdatePages& pages, const std::string& dir, int* written, std::string* error);
