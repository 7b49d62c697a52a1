#pragma once
// Answers message boxes and watches modal dialogs for one test.
#include <QDir>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/MessageBox.h"
#include "platform/ui/Dialog.h"

class UiSeams {
public:
    UiSeams() {
        SetMessageBoxHandler([this](const std::u16string& text, int type) {
            boxes.emplace_back(text, type);
            return kMessageBoxConfirmed;
        });
    }
    ~UiSeams() {
        SetMessageBoxHandler(nullptr);
        platform::ui::Dialog::SetModalHook(nullptr);
    }
    void OnModal(std::function<void(platform::ui::Dialog&)> hook) {
        platform::ui::Dialog::SetModalHook(std::move(hook));
    }

    std::vector<std::pair<std::u16string, int>> boxes;
};

// With ORVEK_SCREENSHOT_DIR set, saves what a window shows, for looking at it.
inline void SaveScreenshot(QWidget& window, const char* name) {
    const char* dir = std::getenv("ORVEK_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    window.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}
