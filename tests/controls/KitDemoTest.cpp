// The demo of the kit renders at both factors (the pictures are for looking at; the test
// checks they come out whole), and the Korean face is installed.
#include <gtest/gtest.h>
#include <QDir>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "support/KitSupport.h"

TEST(KitDemo, RendersTheFullScreenAtBothFactors) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* screen;
        int w, h, f;
    };
    for (Case c : {Case{"240x320", 240, 320, 1}, Case{"480x640", 480, 640, 2}}) {
        const QString png = dir.filePath(QStringLiteral("kit-demo-%1.png").arg(QString::fromLatin1(c.screen)));
        QProcess demo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        demo.setProcessEnvironment(env);
        demo.start(QStringLiteral(ORVEK_TOOLS_DIR "/orvek-kit-demo"),
                   {QStringLiteral("--screen"), QString::fromLatin1(c.screen), QStringLiteral("--png"), png});
        ASSERT_TRUE(demo.waitForFinished(60000));
        ASSERT_EQ(demo.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
        QImage img(png);
        ASSERT_FALSE(img.isNull());
        img = img.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(img.size(), QSize(c.w, c.h));
        EXPECT_PIXEL(img, c.w - 3, 24 * c.f - 1, RGB(0, 105, 210));                                    // title band
        EXPECT_PIXEL(img, 2, c.h - 2, platform::ui::GetSysColor(platform::ui::SysColor::ButtonFace));  // menu bar
        // The first label's Korean text is drawn in the static colour.
        EXPECT_TRUE(HasNearPixel(img, QRect(5 * c.f, 28 * c.f, 120 * c.f, 16 * c.f), RGB(0, 105, 210), 40));
    }
}

TEST(KitDemo, KoreanFaceIsInstalled) {
    const QFontInfo info(platform::ui::DialogFont());
    EXPECT_TRUE(info.family().contains(QStringLiteral("Nanum"))) << info.family().toStdString();
}
