/*
 * Shows a set of pages in one dialog, one at a time, with the tab bar below the page and the menu
 * bar below the tabs. Page switches go through SetActivePage, which asks the old page first, sets
 * up the new one on its first visit and then picks the menu bar to show. The sheet does not own
 * its pages: they become its child widgets while in use, and ReleasePages lets them go. switching_
 * keeps tab moves made by the code from being taken for the user's.
 */
#include "platform/ui/PropertySheet.h"

#include <QTabBar>

#include "platform/ui/MenuBar.h"

namespace platform::ui {

PropertyPage::PropertyPage(UINT templateId, const std::u16string& tabCaption)
    : Window(nullptr), templateId_(templateId), tabCaption_(tabCaption) {
    hide();
}

PropertyPage::~PropertyPage() {
    if (sheet_) {
        // Leaving before the sheet: take the menu bar with us.
        DestroyContents();
    }
}

void PropertyPage::LayoutMenuBar() {
    MenuBar* bar = GetMenuBar();
    if (!bar) return;
    if (!sheet_) {
        Window::LayoutMenuBar();
        return;
    }
    // Moved out of the page so that it can lie below the tabs. The sheet is its parent from then
    // on, so deleting the page alone would not remove it.
    if (bar->parentWidget() != sheet_) bar->setParent(sheet_);
    const int h = MenuBarHeight();
    bar->setGeometry(0, sheet_->height() - h, sheet_->width(), h);
    bar->setVisible(sheet_->GetActivePage() == this);
    bar->raise();
}

PropertySheet::PropertySheet(const std::u16string& caption, QWidget* parent, UINT selectPage)
    : Dialog(0, parent), startPage_(selectPage) {
    SetCaption(caption);
}

PropertySheet::~PropertySheet() {
    // Detaches the pages first, as Qt deletes child widgets along with their parent. Clearing
    // sheet_ then tells each page's destructor that there is no sheet left to clean up after.
    ReleasePages();
    for (auto& page : pages_)
        if (page) page->sheet_ = nullptr;
}

void PropertySheet::AddPage(PropertyPage* page) {
    if (!page) return;
    pages_.emplace_back(page);
    page->sheet_ = this;
    if (tabs_) tabs_->addTab(Q(page->GetTabCaption()));
}

PropertyPage* PropertySheet::GetPage(int index) const {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[index].data();
}

QRect PropertySheet::PageRect() const {
    const int h = height() - MenuBarHeight() - TabBarHeight();
    return QRect(0, 0, width(), h < 0 ? 0 : h);
}

BOOL PropertySheet::OnInitDialog() {
    delete tabs_;
    tabs_ = new QTabBar(this);
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    tabs_->setDrawBase(true);
    // A missing page still gets an empty tab, so that tab and page indexes stay equal.
    for (auto& page : pages_) tabs_->addTab(page ? Q(page->GetTabCaption()) : QString());
    // Connected after the tabs are added: the first addTab makes tab 0 current and would otherwise
    // activate that page before startPage_ is looked at.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (switching_) return;
        if (!SetActivePage(index)) {
            switching_ = true;
            tabs_->setCurrentIndex(active_);
            switching_ = false;
        }
    });
    tabs_->show();
    // An old index equal to the start page would make SetActivePage return at once.
    active_ = -1;
    LayoutSheet();
    int start = static_cast<int>(startPage_);
    if (start >= GetPageCount()) start = 0;
    SetActivePage(start);
    return TRUE;
}

bool PropertySheet::SetActivePage(int index) {
    PropertyPage* next = GetPage(index);
    if (!next) return false;
    if (index == active_) return true;
    if (PropertyPage* current = GetActivePage()) {
        if (!current->OnKillActive()) return false;
        current->hide();
    }
    active_ = index;
    if (tabs_ && tabs_->currentIndex() != index) {
        switching_ = true;
        tabs_->setCurrentIndex(index);
        switching_ = false;
    }
    next->setParent(this);
    next->setGeometry(PageRect());
    // Pages are set up on their first visit, not when the sheet opens. ReleasePages clears
    // started_, so the setup runs again when the sheet is reopened.
    if (!next->started_) {
        next->BeginWindow();
        next->setFont(DialogFont());
        next->SetMenuStrip(false);
        next->started_ = true;
        next->OnInitDialog();
        // A page's menu bar sits on the sheet below the tabs, outside the page: a bar the
        // page created must not take a strip off the page's own client area.
        next->SetMenuStrip(false);
        next->MarkInitialised();
    }
    next->OnSetActive();
    next->show();
    ShowMenuBars();
    return true;
}

void PropertySheet::PressButton(int button) {
    if (button == kPressOk) EndDialog(IDOK);
    else if (button == kPressCancel) OnCancel();
}

void PropertySheet::ShowMenuBars() {
    PropertyPage* active = GetActivePage();
    bool pageBar = false;
    for (auto& page : pages_) {
        if (!page) continue;
        if (page->GetMenuBar()) {
            page->LayoutMenuBar();
            if (page == active) pageBar = true;
        }
    }
    if (MenuBar* own = GetMenuBar()) own->setVisible(!pageBar);
}

void PropertySheet::LayoutSheet() {
    const QRect pages = PageRect();
    // bottom() is the last row inside the rectangle: a page 270 high ends at 269, so the tabs
    // begin at 270.
    if (tabs_) tabs_->setGeometry(0, pages.bottom() + 1, width(), TabBarHeight());
    // Pages not visited yet are not children of the sheet; they get their size in SetActivePage.
    for (auto& page : pages_)
        if (page && page->parentWidget() == this) page->setGeometry(pages);
    ShowMenuBars();
}

void PropertySheet::LayoutMenuBar() {
    Dialog::LayoutMenuBar();
    ShowMenuBars();
}

void PropertySheet::resizeEvent(QResizeEvent* e) {
    Dialog::resizeEvent(e);
    LayoutSheet();
}

void PropertySheet::DestroyWindow() {
    ReleasePages();
    delete tabs_;
    tabs_ = nullptr;
    active_ = -1;
    Dialog::DestroyWindow();
}

// Returns the pages to their state before the first visit without deleting them, so the same
// objects can be shown again.
void PropertySheet::ReleasePages() {
    for (auto& page : pages_) {
        if (!page) continue;
        page->DestroyContents();
        page->started_ = false;
        page->hide();
        if (page->parentWidget() == this) page->setParent(nullptr);
    }
}

}  // namespace platform::ui
