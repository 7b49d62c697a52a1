#pragma once
// The bottom menu bar, built from a menu description. Top-level entries are soft keys
// along the bottom of the screen: an entry with an id is a command, an entry with
// sub-items opens a pop-up menu (sub-menus and separators allowed). Choosing an item calls
// the owner's OnCommand(id, Notify::Command).
//
// Menu descriptions are registered under the resource ids the screens use, next to the
// screen that owns them:
//
//     using namespace platform::ui;
//     static const bool kMenu141 = RegisterMenuResource(141, {
//         Popup(u"파일", {Item(u"종료", 32780)}),
//         Popup(u"도구", {Popup(u"설정", {Item(u"기본설정", 32782), Item(u"검증필터설정", 32828)}),
//                         Separator(), Item(u"Orvek 정보", 32784)}),
//     });
//
// and created with InsertMenuBar(141) (the kit's CreateMenuBar).
#include <QWidget>

#include <string>
#include <vector>

#include "platform/WinTypes.h"

class QMenu;
class QToolButton;
class QAction;

namespace platform::ui {

class Window;

struct MenuItem {
    std::u16string text;
    UINT id = 0;
    std::vector<MenuItem> items;  // not empty: a pop-up
    bool separator = false;
    bool enabled = true;
    bool checked = false;
};
inline MenuItem Item(std::u16string text, UINT id) {
    MenuItem m;
    m.text = std::move(text);
    m.id = id;
    return m;
}
inline MenuItem Popup(std::u16string text, std::vector<MenuItem> items) {
    MenuItem m;
    m.text = std::move(text);
    m.items = std::move(items);
    return m;
}
inline MenuItem Separator() {
    MenuItem m;
    m.separator = true;
    return m;
}

using MenuResource = std::vector<MenuItem>;
// Registers (or replaces) a menu description; returns true so it can initialise a static.
bool RegisterMenuResource(UINT id, MenuResource description);
const MenuResource* FindMenuResource(UINT id);

class MenuBar : public QWidget {
    Q_OBJECT
public:
    MenuBar(Window* owner, const MenuResource& description);
    ~MenuBar() override;

    // The command ids of every item, in menu order.
    std::vector<UINT> Commands() const;
    bool HasCommand(UINT id) const;
    // Runs an enabled command as if the user chose it; false when it is missing or disabled.
    bool TriggerCommand(UINT id);
    bool EnableCommand(UINT id, bool enable);
    bool CheckCommand(UINT id, bool check);
    bool IsCommandEnabled(UINT id) const;
    // Texts of the soft keys along the bottom.
    std::vector<std::u16string> TopLevelTexts() const;
    const MenuResource& Description() const { return description_; }

private:
    void AddItems(QMenu* menu, const std::vector<MenuItem>& items);
    QAction* FindAction(UINT id) const;
    Window* owner_;
    MenuResource description_;
    std::vector<QAction*> actions_;
};

}  // namespace platform::ui
