#pragma once
// Property sheet and pages. A sheet is a full-screen modal dialog with one tab per page
// (tabs along the bottom, above the menu bar). Pages are constructed by the screen, added
// with AddPage (not owned: they must outlive the sheet's modal run) and started
// (OnInitDialog) when first shown; OnSetActive / OnKillActive follow tab changes. A page
// may have its own menu bar (InsertMenuBar on the page): the sheet shows the active
// page's bar, else its own.
//
//     CViewStatisticsSheet sheet(u"통계보기", this);
//     sheet.AddPage(&page1); sheet.AddPage(&page2);
//     sheet.DoModal();
//
// PressButton(kPressCancel) from a page ends the sheet with IDCANCEL, kPressOk with IDOK.
#include <QPointer>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class QTabBar;

namespace platform::ui {

class PropertySheet;

class PropertyPage : public Window {
    Q_OBJECT
public:
    explicit PropertyPage(UINT templateId = 0, const std::u16string& tabCaption = {});
    ~PropertyPage() override;

    UINT GetTemplateId() const { return templateId_; }
    void SetTabCaption(const std::u16string& caption) { tabCaption_ = caption; }
    const std::u16string& GetTabCaption() const { return tabCaption_; }
    PropertySheet* GetParentSheet() const { return sheet_; }
    bool IsStarted() const { return started_; }

    virtual BOOL OnInitDialog() { return TRUE; }
    virtual BOOL OnSetActive() { return TRUE; }
    virtual BOOL OnKillActive() { return TRUE; }

protected:
    // A page's menu bar sits at the bottom of its sheet, shown while the page is active.
    void LayoutMenuBar() override;

private:
    friend class PropertySheet;
    UINT templateId_;
    std::u16string tabCaption_;
    PropertySheet* sheet_ = nullptr;
    bool started_ = false;
};

class PropertySheet : public Dialog {
    Q_OBJECT
public:
    enum PressButtonCode { kPressOk = 1, kPressCancel = 2 };

    explicit PropertySheet(const std::u16string& caption, QWidget* parent = nullptr, UINT selectPage = 0);
    ~PropertySheet() override;

    void AddPage(PropertyPage* page);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    PropertyPage* GetPage(int index) const;
    int GetActiveIndex() const { return active_; }
    PropertyPage* GetActivePage() const { return GetPage(active_); }
    // Shows page `index` (starting it when first shown); false for a bad index.
    bool SetActivePage(int index);
    void PressButton(int button);
    // Area of the pages inside the sheet (pixels).
    QRect PageRect() const;
    QTabBar* GetTabBar() const { return tabs_; }

    // Builds the tab row and shows the start page; overriders call it first.
    BOOL OnInitDialog() override;
    void DestroyWindow() override;

protected:
    void LayoutMenuBar() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void LayoutSheet();
    void ShowMenuBars();
    void ReleasePages();
    bool switching_ = false;
    std::vector<QPointer<PropertyPage>> pages_;
    QTabBar* tabs_ = nullptr;
    int active_ = -1;
    UINT startPage_;
};

}  // namespace platform::ui
