#pragma once
// Draws the fourteen skin pictures at a resolution factor (1 = 240x320, 2 = 480x640).
// Every picture is drawn at its final size; nothing is scaled up from a smaller image.
#include <QImage>
#include <QString>
#include <vector>

struct SkinPicture {
    QString name;  // entry name without extension ("01_main")
    QImage image;
};

// In the order of the skin table.
std::vector<SkinPicture> DrawSkinPictures(int factor);

// The pictures of the screens' picture buttons (app/ButtonPictures.h) for both screen
// classes; here each name is the whole file name ("details_prev_qvga.png").
std::vector<SkinPicture> DrawButtonPictures();

// A sample main screen put together from the pictures exactly as the program does it
// (mask with AND, picture with OR), for looking at the result.
QImage ComposeMainPreview(const std::vector<SkinPicture>& pictures, int factor);
