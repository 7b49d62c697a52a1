#pragma once
// The update server's pages over the shipped facts, for the test programs that link the
// server's page logic (orvek_update_server).
#include <stdexcept>
#include <string>

#include "UpdatePages.h"
#include "support/ShippedData.h"

// Pages (with the real stores) that pretend `last` is the newest round; 0 = every round.
inline UpdatePages PagesUpTo(int last) {
    UpdatePages pages;
    std::string error;
    if (!pages.Load(AllFacts(), AllStores(), last, &error)) throw std::runtime_error(error);
    return pages;
}

// What the pages answer for "path?query": the status, the body and its type.
inline int AnswerTarget(const UpdatePages& pages, const std::string& target, std::string* body, std::string* type) {
    std::string path;
    std::multimap<std::string, std::string> params;
    SplitTarget(target, &path, &params);
    return pages.Answer(path, params, body, type);
}
