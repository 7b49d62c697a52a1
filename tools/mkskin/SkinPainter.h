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

// A sample main screen put together from the pictures exactly as the program does it
// (mask with AND, picture with OR), for looking at the result.
QImage ComposeMainPreview(const std::vector<SkinPicture>& pictures, int factor);
