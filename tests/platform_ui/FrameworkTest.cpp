// The window framework as screens rely on it: posted messages, modal runs, timers,
// controls by id, menu bars, property sheets and tap-and-hold.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/Screen.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/PropertySheet.h"

using namespace platform::ui;

namespace {

// Records every message it gets; ends itself on WM_USER + 9.
class RecordingDlg : public Dialog {
public:
    // Message number and wParam in order of arrival; texts grows in step, so the same index in
    // both belongs to one message.
    std::vector<std::pair<UINT, WPARAM>> got;
    std::vector<std::u16string> texts;
    // Called after the message is recorded, so the hook already finds it in got.
    std::function<void(RecordingDlg&, const Message&)> onMessage;
    std::function<void(RecordingDlg&)> onInit;
    RecordingDlg() {
        SetFullScreenMode(false);
        SetPopupSize(QSize(100, 60));
    }
    BOOL OnInitDialog() override {
        if (onInit) onInit(*this);
        return TRUE;
    }
    // Records first, then runs the hook, then looks for the closing message. WM_USER + 9 therefore
    // shows up in got too, and a hook may run a whole nested dialog before this returns.
    LRESULT OnMessage(const Message& m) override {
        got.emplace_back(m.message, m.wParam);
        texts.push_back(m.text);
        if (onMessage) onMessage(*this, m);
        if (m.message == WM_USER + 9) EndDialog(IDOK);
        return 0;
    }
};

// Runs the event loop until `done` or a generous limit, so a broken delivery fails
// instead of hanging.
template <class Pred>
bool SpinUntil(Pred done, int limitMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met in the last round counts even if the time
    // is up.
    return done();
}

}  // namespace

TEST(PostedMessages, WorkerMessagesArriveInOrderOnTheUiThread) {
    RecordingDlg dlg;
    std::thread::id uiThread = std::this_thread::get_id();
    std::vector<bool> onUi;
    dlg.onMessage = [&](RecordingDlg&, const Message&) { onUi.push_back(std::this_thread::get_id() == uiThread); };
    std::thread worker;
    dlg.onInit = [&](RecordingDlg& d) {
        WindowHandle h = d.GetHandle();
        // The worker gets a copy of the handle and never touches the dialog object itself. It
        // starts from OnInitDialog because the handle is taken from the running dialog.
        worker = std::thread([h] {
            for (int i = 0; i < 200; ++i) PostMessage(h, WM_USER + 100, i, 0, i == 5 ? u"제 005 회차" : u"");
            PostMessage(h, WM_USER + 9);
        });
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    worker.join();
    // 200 numbered messages plus the closing one.
    ASSERT_EQ(dlg.got.size(), 201u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(dlg.got[i].first, WM_USER + 100);
        EXPECT_EQ(dlg.got[i].second, static_cast<WPARAM>(i));
    }
    EXPECT_EQ(dlg.texts[5], u"제 005 회차");
    for (bool b : onUi) EXPECT_TRUE(b);
}

// The inner dialog's event loop must also serve the outer window, in the order of posting across
// both. The worker posts outer 2, inner 3, outer 4 and inner 9, and the recorded order has to
// match before inner-closed is added.
TEST(PostedMessages, DeliveredToTheOuterDialogWhileANestedModalRuns) {
    RecordingDlg outer;
    RecordingDlg inner;
    std::vector<std::string> order;
    outer.onMessage = [&](RecordingDlg& d, const Message& m) {
        order.push_back("outer" + std::to_string(m.message - WM_USER));
        if (m.message == WM_USER + 1) {
            // A modal box opened from a handler; the worker keeps posting meanwhile.
            inner.onMessage = [&](RecordingDlg&, const Message& im) {
                order.push_back("inner" + std::to_string(im.message - WM_USER));
            };
            inner.onInit = [&](RecordingDlg& i) {
                WindowHandle oh = d.GetHandle(), ih = i.GetHandle();
                // Joined straight away, so all four messages are queued before the inner loop
                // handles the first; this makes the expected order exact.
                std::thread([oh, ih] {
                    PostMessage(oh, WM_USER + 2);
                    PostMessage(ih, WM_USER + 3);
                    PostMessage(oh, WM_USER + 4);
                    PostMessage(ih, WM_USER + 9);
                }).join();
            };
            EXPECT_EQ(inner.DoModal(), IDOK);
            order.push_back("inner-closed");
            // A different result from the inner dialog's IDOK, so the two runs cannot be confused.
            d.EndDialog(IDCANCEL);
        }
    };
    // Posted, not called directly, so the nested dialog opens from a handler inside the outer
    // modal loop.
    outer.onInit = [](RecordingDlg& d) { d.PostMessage(WM_USER + 1); };
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(order, (std::vector<std::string>{"outer1", "outer2", "inner3", "outer4", "inner9", "inner-closed"}));
}

TEST(PostedMessages, ClosedDialogDropsQueuedMessagesAndRefusesNewOnes) {
    WindowHandle handle;
    {
        RecordingDlg dlg;
        dlg.onInit = [&](RecordingDlg& d) {
            handle = d.GetHandle();
            // The closing message goes first, which leaves the 50 others behind it in the queue
            // when the dialog ends.
            d.PostMessage(WM_USER + 9);
            for (int i = 0; i < 50; ++i) d.PostMessage(WM_USER + 50, i);  // still queued at the end
        };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // The window counts as gone once the run is over, although the dialog object is still
        // alive here.
        EXPECT_FALSE(handle.IsWindow());
        EXPECT_FALSE(PostMessage(handle, WM_USER + 51));
        // Gives a wrongly kept message the chance to arrive before the count is checked.
        QApplication::processEvents();
        ASSERT_EQ(dlg.got.size(), 1u);  // only the one that ended it

        // A second run has a new mailbox; nothing of the first run leaks into it.
        dlg.onInit = [](RecordingDlg& d) { d.PostMessage(WM_USER + 9); };
        dlg.got.clear();
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.got.size(), 1u);
    }
    // The object itself is gone: a worker's late message is refused, not a crash.
    EXPECT_FALSE(PostMessage(handle, WM_USER + 52));

    // A worker hammering a dialog that is being destroyed.
    std::atomic<bool> stop{false};
    std::atomic<int> refused{0};
    // On the heap, so the test can destroy it at a chosen moment while the worker is still
    // posting.
    auto* dlg = new RecordingDlg;
    dlg->Create();
    WindowHandle h = dlg->GetHandle();
    std::thread worker([&] {
        // The worker normally leaves after its eleventh refusal; stop lets it end even if the
        // refusals never come, so that join cannot hang.
        while (!stop)
            if (!PostMessage(h, WM_USER + 7)) {
                ++refused;
                if (refused > 10) break;
            }
    });
    QApplication::processEvents();
    delete dlg;
    SpinUntil([&] { return refused.load() > 10; });
    stop = true;
    worker.join();
    // Messages accepted before the deletion may still be queued; running the events now shows that
    // they do not reach the deleted dialog.
    QApplication::processEvents();
    EXPECT_GT(refused.load(), 10);
}

namespace {
// Timer 1 ticks three times and then hands over to timers 2 and 3; the first tick of timer 2 ends
// the dialog while timer 3 is still waiting.
class TimerDlg : public Dialog {
public:
    std::vector<UINT> ticks;
    TimerDlg() { SetFullScreenMode(false); }
    BOOL OnInitDialog() override {
        SetTimer(1, 5);
        return TRUE;
    }
    void OnTimer(UINT id) override {
        ticks.push_back(id);
        // The current tick is already in the list, so a count of 3 means this is the third one.
        if (id == 1 && std::count(ticks.begin(), ticks.end(), 1u) == 3) {
            KillTimer(1);
            SetTimer(2, 5);
            SetTimer(3, 5);
            SetTimer(3, 1000);  // restarted with the later time: never fires here
        }
        if (id == 2) EndDialog(IDOK);
    }
};
}  // namespace

TEST(Timers, TickUntilKilledAndStopWithTheDialog) {
    TimerDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.ticks, (std::vector<UINT>{1, 1, 1, 2}));
    EXPECT_FALSE(dlg.IsTimerRunning(2));
    // Timer 3 had most of its second left, so it was the end of the dialog that stopped it.
    EXPECT_FALSE(dlg.IsTimerRunning(3));
    // Six times the 5 ms period, long enough for a timer that survived to add a tick.
    QTest::qWait(30);
    EXPECT_EQ(dlg.ticks.size(), 4u);  // nothing after the dialog ended
}

// Each case presses at (50, 50) and lets the pen do one thing during the wait. Lifting it or
// moving it far away gives 0; holding still or moving slightly gives the context gesture.
TEST(TapAndHold, HeldStillReportsTheContextGestureElseNothing) {
    QWidget target;
    target.resize(100, 100);
    target.show();
    struct Case {
        const char* what;
        std::function<void()> during;  // what the pen does while the recogniser waits
        int expected;
    };
    const Case cases[] = {
        {"held still", [] {}, kGestureContextMenu},
        {"lifted", [&] { QTest::mouseRelease(&target, Qt::LeftButton, {}, QPoint(50, 50)); }, 0},
        {"moved away",
         [&] {
             // 30 pixels away from the press on both axes, which counts as leaving; the later case
             // moves only 2 and 1 and still counts as held.
             QMouseEvent move(QEvent::MouseMove, QPointF(80, 80), target.mapToGlobal(QPointF(80, 80)), Qt::NoButton,
                              Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&target, &move);
         },
         0},
        {"moved a little",
         [&] {
             QMouseEvent move(QEvent::MouseMove, QPointF(52, 51), target.mapToGlobal(QPointF(52, 51)), Qt::NoButton,
                              Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&target, &move);
         },
         kGestureContextMenu},
    };
    for (const Case& c : cases) {
        // Scheduled beforehand because RecognizeGesture returns only with its answer; the action
        // runs from the event loop during that wait.
        QTimer::singleShot(50, c.during);
        EXPECT_EQ(RecognizeGesture(&target, QPoint(50, 50)), c.expected) << c.what;
    }
    // The override supplies the answer in place of the recogniser; passing nullptr removes it for
    // later tests.
    SetGestureOverride([](QWidget*, const QPoint&) { return kGestureContextMenu; });
    EXPECT_EQ(RecognizeGesture(&target, QPoint(1, 1)), kGestureContextMenu);
    SetGestureOverride(nullptr);
}

TEST(WaitCursor, NestsAndRestores) {
    EXPECT_FALSE(IsWaitCursorShown());
    {
        WaitCursor outer;
        BeginWaitCursor();
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Two requests are open here, the object's and the explicit one. Ending one leaves the
        // cursor shown, and the object's destructor ends the other.
        EndWaitCursor();
        EXPECT_TRUE(IsWaitCursorShown());
    }
    EXPECT_FALSE(IsWaitCursorShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EndWaitCursor();  // unbalanced end does nothing
    EXPECT_FALSE(IsWaitCursorShown());
}

namespace {
class RefusingPage : public PropertyPage {
public:
    bool allowLeave = false;
    using PropertyPage::PropertyPage;
    // Returning FALSE keeps the sheet on this page; the test flips allowLeave during the run to
    // open the way.
    BOOL OnKillActive() override { return allowLeave; }
};
}  // namespace

TEST(PropertySheets, PageMayRefuseToBeLeftAndPagesOutliveTheSheet) {
    // Declared outside the sheet's scope, so both pages are still there after the sheet is
    // destroyed.
    RefusingPage first(1, u"첫째"), second(2, u"둘째");
    {
        PropertySheet sheet(u"설정");
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        // The hook plays the user while DoModal is running; the button press at its end is what
        // lets DoModal return.
        Dialog::SetModalHook([&](Dialog&) {
            EXPECT_FALSE(sheet.SetActivePage(1));
            EXPECT_EQ(sheet.GetActiveIndex(), 0);
            sheet.GetTabBar()->setCurrentIndex(1);  // the user taps the tab
            EXPECT_EQ(sheet.GetActiveIndex(), 0);
            // The tab bar has already moved by itself when the page refuses, so the sheet has to
            // set it back to 0.
            EXPECT_EQ(sheet.GetTabBar()->currentIndex(), 0);
            first.allowLeave = true;
            sheet.GetTabBar()->setCurrentIndex(1);
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            EXPECT_TRUE(second.IsStarted());
            sheet.PressButton(PropertySheet::kPressOk);
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
        // The hook refers to the local sheet, so it is removed before that sheet goes out of
        // scope.
        Dialog::SetModalHook(nullptr);
        // A Qt parent deletes its children, and these pages live on the stack, so the sheet must
        // have let go of them before it is destroyed.
        EXPECT_EQ(first.parentWidget(), nullptr);
    }
    // The sheet is gone; the pages are intact and can join another one.
    EXPECT_FALSE(first.IsStarted());
    PropertySheet again(u"설정");
    again.AddPage(&second);
    Dialog::SetModalHook([&](Dialog&) {
        // The page ran in the first sheet already; it has to be started afresh in the second.
        EXPECT_TRUE(second.IsStarted());
        again.PressButton(PropertySheet::kPressCancel);
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    Dialog::SetModalHook(nullptr);
}
