#pragma once
// The program icon, painted at any size: the window icon and the package's desktop icons
// come from the same picture.
#include <QImage>

QImage PaintProgramIcon(int pixels);
