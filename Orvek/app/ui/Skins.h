#pragma once
// The skin pictures as the screens use them. LoadSkinImages unpacks the skin archive of
// this screen class, checks that the fourteen pictures load, installs them in
// g_appGlobals.skinImages and deletes the unpacked files again. A handle in skinImages
// stands for a QImage kept here for the whole process; its pixels are decoded from the
// picture's bytes when a screen first draws it, and dropped again by ReleaseSkinImages.
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>

#include <vector>

#include "app/MainScreen.h"
#include "app/SkinArchive.h"
#include "platform/WinTypes.h"

class QPainter;

// False on any failure (missing or bad archive, an image that does not load); the
// unpacked files are then deleted again and the previously loaded pictures stay.
bool LoadSkinImages();
// The same in two steps, for a start-up that shows its window before every picture is
// ready. BeginSkinImages reads and checks the archive and installs every picture's bytes,
// each decoded when a screen first draws it; nothing is written. FinishSkinImages then
// unpacks the files, deletes them again and decodes every picture not drawn yet to check
// it, failing when one does not load; the archive's bytes are then released.
bool BeginSkinImages();
bool FinishSkinImages();

// The picture behind a handle of g_appGlobals.skinImages; null image for a null handle.
const QImage& SkinImageFromHandle(HBITMAP handle);
// g_appGlobals.skinImages[index] as a picture.
const QImage& SkinQImage(int index);
// Drops every decoded picture (and every picture folded with its mask) back to its bytes;
// the next draw decodes it again. The home screen calls it once it has put its own
// picture together, so that pictures stay decoded only while a screen that shows them is
// open. References from SkinQImage are not to be kept across it.
void ReleaseSkinImages();

// Copies part of a picture unchanged.
void DrawSkinCopy(QPainter& painter, int image, const QRect& source, const QPoint& target);
// The mask technique: the mask is combined into the target with AND, then the picture
// with OR, so the background shows around the shape.
void DrawSkinMasked(QPainter& painter, int image, int mask, const QRect& source, const QPoint& target);
// Ball n (1-45) of the ball sheet at `target` (pixels); other numbers draw nothing.
void DrawSkinBall(QPainter& painter, int number, const QPoint& target);

// A big picture converted, or drawn, a band of rows at a time. Given a large piece in
// another format than the target's, the image library converts it on a pool of threads of
// its own, which then stays, with its stacks and allocator arenas, for the rest of the
// run; a band at a time it converts on the calling thread. The pixels are the same.
QImage ConvertedInBands(const QImage& picture, QImage::Format format);
void DrawInBands(QPainter& painter, const QPoint& target, const QImage& picture);

// Executes a drawing list (see BuildMainScreenBlits).
void DrawSkinBlits(QPainter& painter, const std::vector<SkinBlit>& blits);

// A button picture from its own file, "<install>Skins\<fileName>" (app/ButtonPictures.h),
// read afresh at each call. A file that is missing or does not load gives a null picture
// (the button shows without it) and one error line in the log that names the file.
QPixmap LoadSkinButtonPicture(const char16_t* fileName);
// Makes an icon resource id stand for such a file: LoadIconResource(id) reads it.
void RegisterSkinButtonPicture(UINT id, const char16_t* fileName);
