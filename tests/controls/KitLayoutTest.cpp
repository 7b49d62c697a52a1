// The kit's layout report finds what a user would see cut off, overlapping or off the
// screen; pop-ups open inside the emulated screen; Qt's own texts and the date field's
// calendar speak Korean.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "controls/KitDateField.h"
#include "controls/KitLayout.h"
#include "platform/ui/Dialog.h"
#include "support/KitSupport.h"

namespace {

// Matches by substring, so callers can quote just the telling part of a report line. An empty list
// gives false, so a "not mentioned" check also passes when nothing at all was reported.
bool Mentions(const std::vector<QString>& problems, const QString& part) {
    for (const QString& p : problems)
        if (p.contains(part)) return true;
    return false;
}

}  // namespace

// Works in two steps on one window: a label that fits must give an empty report, then four faulty
// widgets are added, and the same label must still stay out of the report.
TEST(KitLayout, FindsCutTextsOverlapsAndControlsOffTheScreen) {
    ScreenScope screen(240, 320);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(platform::ui::ScreenRect());
    window.setFont(platform::ui::DialogFont());
    auto* whole = new QLabel(QStringLiteral("확인"), &window);
    whole->setGeometry(5, 5, 100, 20);
    window.show();
    for (const QString& p : kit::LayoutProblems(window, platform::ui::ScreenRect())) ADD_FAILURE() << p.toStdString();

    // Far longer than 100 pixels and not wrapped yet, so its end is cut.
    auto* cut = new QLabel(QStringLiteral("번호를 저장했습니다. 저장한 번호를 확인하시겠습니까?"), &window);
    cut->setGeometry(5, 30, 100, 20);
    auto* a = new QPushButton(QStringLiteral("예"), &window);
    a->setGeometry(5, 60, 60, 24);
    // Shares a corner with the button before it: that one covers x 5 to 64 and y 60 to 83, this
    // one starts at 50,70.
    auto* b = new QPushButton(QStringLiteral("아니오"), &window);
    b->setGeometry(50, 70, 60, 24);
    // Crosses two edges: 200 + 80 = 280 is past the width of 240, and 300 + 24 = 324 is past the
    // height of 320.
    auto* off = new QPushButton(QStringLiteral("닫기"), &window);
    off->setGeometry(200, 300, 80, 24);
    // Children added to a window that is already visible stay hidden until they are shown
    // themselves.
    for (QWidget* w : {static_cast<QWidget*>(cut), static_cast<QWidget*>(a), static_cast<QWidget*>(b),
                       static_cast<QWidget*>(off)})
        w->show();
    const std::vector<QString> problems = kit::LayoutProblems(window, platform::ui::ScreenRect());
    EXPECT_TRUE(Mentions(problems, QStringLiteral("\"번호를 저장했습니다. 저장한 번호를 확인하시겠습니까? (in 100x20)\" does not fit")));
    EXPECT_TRUE(Mentions(problems, QStringLiteral("\"예\" at 5,60 60x24 overlaps")));
    EXPECT_TRUE(Mentions(problems, QStringLiteral("\"닫기\" at 200,300 80x24 outside the screen")));
    // The quotes matter: the cut text also contains this word, but not with a quote on either
    // side.
    EXPECT_FALSE(Mentions(problems, QStringLiteral("\"확인\"")));

    // a wrapped text fits when its lines do
    cut->setWordWrap(true);
    // The taller label now reaches y 69 and runs into the buttons at y 60, so the check below asks
    // only about fitting, not for an empty report.
    cut->setGeometry(5, 30, 230, 40);
    EXPECT_FALSE(Mentions(kit::LayoutProblems(window, platform::ui::ScreenRect()), QStringLiteral("does not fit")));
}

TEST(KitLayout, MenusAndDropDownListsOpenInsideTheScreen) {
    for (const auto& [w, h] : {std::pair{240, 320}, std::pair{320, 240}, std::pair{240, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ScreenScope screen(w, h);
        const QRect inside = platform::ui::ScreenRect();
        QMenu menu;
        for (int i = 0; i < 6; ++i) menu.addAction(QStringLiteral("항목 %1").arg(i));
        QMenu* sub = menu.addMenu(QStringLiteral("설정"));
        sub->addAction(QStringLiteral("기본설정"));
        // Five pixels from the bottom right corner, so a menu opened there unmoved would leave the
        // screen on both sides.
        menu.popup(QPoint(w - 5, h - 5));
        QApplication::processEvents();
        EXPECT_TRUE(inside.contains(menu.frameGeometry()))
            << menu.frameGeometry().x() << "," << menu.frameGeometry().y() << " " << menu.frameGeometry().width() << "x"
            << menu.frameGeometry().height();
        // a submenu opens to the right of its menu, where the screen has ended
        sub->popup(QPoint(menu.geometry().right() + 1, menu.geometry().top()));
        QApplication::processEvents();
        EXPECT_TRUE(inside.contains(sub->frameGeometry())) << sub->frameGeometry().x() << "," << sub->frameGeometry().y();
        sub->hide();
        menu.hide();

        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setGeometry(inside);
        auto* combo = new QComboBox(&window);
        for (int i = 0; i < 60; ++i) combo->addItem(QString::number(1000 + i));
        // Lets the list ask for all 60 rows at once, more than any of these screens can hold,
        // while the combo box leaves only 10 pixels below itself.
        combo->setMaxVisibleItems(60);
        combo->setGeometry(w - 60, h - 30, 55, 20);
        window.show();
        combo->showPopup();
        QApplication::processEvents();
        // The view sits inside a pop-up window of its own; that window's frame is what has to stay
        // on the screen.
        QWidget* list = combo->view()->window();
        // Without this, a list that never opened could pass the position check.
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(inside.contains(list->frameGeometry()))
            << list->frameGeometry().x() << "," << list->frameGeometry().y() << " " << list->frameGeometry().width()
            << "x" << list->frameGeometry().height();
        combo->hidePopup();
    }
}

TEST(KitLayout, ADraggedPopUpStaysOnTheScreen) {
    ScreenScope screen(240, 320);
    platform::ui::Dialog popup;
    popup.SetFullScreenMode(false);
    popup.SetPopupSize(QSize(160, 80));
    ASSERT_TRUE(popup.Create());
    const QPoint grip = popup.mapToGlobal(QPoint(10, 5));
    popup.BeginCaptionDrag(grip);
    // Two targets lie far outside opposite corners. The third is on the screen, but keeping the
    // grip under it would put the left edge at 225 and the right side at 385, past 240.
    for (const QPoint to : {QPoint(600, 900), QPoint(-300, -200), QPoint(235, 100)}) {
        // The local position is worked out anew for each move, since the pop-up may have shifted.
        // The left button counts as held, as in a real drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(popup.mapFromGlobal(to)), QPointF(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        // Delivered at once, so the geometry can be checked without running the event loop.
        QApplication::sendEvent(&popup, &move);
        EXPECT_TRUE(platform::ui::ScreenRect().contains(popup.geometry()))
            << to.x() << "," << to.y() << " -> " << popup.x() << "," << popup.y();
    }
    popup.DestroyWindow();
}

TEST(KitLayout, QtsOwnMenusAndTheDateCalendarAreKorean) {
    QLineEdit edit;
    // The caller owns this menu; declared after the edit field, it is deleted first.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    // Searches the joined texts, because an action's text can also carry a shortcut or a mnemonic
    // mark.
    EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("붙여넣기"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("Paste")));

    QDateEdit field;
    kit::SetUpDateField(&field);
    field.setDate(QDate(2026, 8, 1));
    // Qt hands out a calendar only when the field's calendar pop-up is on, so the set-up call has
    // to come first. The field keeps ownership.
    QCalendarWidget* calendar = field.calendarWidget();
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(calendar->locale().language(), QLocale::Korean);
    EXPECT_EQ(calendar->locale().standaloneMonthName(8), QStringLiteral("8월"));
    // weekdays in dark text on the light face, the weekend in its colours
    EXPECT_EQ(calendar->weekdayTextFormat(Qt::Wednesday).foreground().color(), QColor(0, 60, 120));
    EXPECT_EQ(calendar->weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(220, 0, 0));
}
