/*
 * Keeps a table of menu descriptions by id and turns a description into a row of buttons, each one
 * a direct command or the opener of a pop-up menu. Each command becomes a QAction that carries its
 * id as data and is listed in actions_, which the find, enable, check and trigger calls search.
 * Whether tapped or set off by TriggerCommand, an action ends in the owner window's OnCommand.
 */
#include "platform/ui/MenuBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <map>

#include "platform/ui/Window.h"

namespace platform::ui {

namespace {
// Created on first use, so RegisterMenuResource also works from static initialisers in other
// units, whatever their order.
std::map<UINT, MenuResource>& MenuTable() {
    static std::map<UINT, MenuResource> table;
    return table;
}
}  // namespace

bool RegisterMenuResource(UINT id, MenuResource description) {
    MenuTable()[id] = std::move(description);
    return true;
}

// Map entries do not move, so the pointer stays good when other ids are registered later.
const MenuResource* FindMenuResource(UINT id) {
    auto it = MenuTable().find(id);
    return it == MenuTable().end() ? nullptr : &it->second;
}

// Commands go to owner_, not to the parent widget. PropertyPage relies on this when it moves its
// bar under the sheet.
MenuBar::MenuBar(Window* owner, const MenuResource& description)
    : QWidget(owner), owner_(owner), description_(description) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(GetSysColor(SysColor::ButtonFace)));
    setPalette(pal);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const MenuItem& top : description_) {
        if (top.separator) continue;
        auto* key = new QToolButton(this);
        key->setText(Q(top.text));
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        key->setAutoRaise(true);
        if (!top.items.empty()) {
            auto* menu = new QMenu(key);
            AddItems(menu, top.items);
            key->setMenu(menu);
            key->setPopupMode(QToolButton::InstantPopup);
            // Opens upwards, above the bar, as on the handheld.
            connect(menu, &QMenu::aboutToShow, key, [key, menu] {
                QPoint p = key->mapToGlobal(QPoint(0, 0));
                menu->ensurePolished();
                p.ry() -= menu->sizeHint().height();
                // Queued, because Qt places the menu after aboutToShow and would override a direct
                // move. With the button's top at 600 and a menu 150 high, the menu goes to 450.
                QMetaObject::invokeMethod(
                    menu, [menu, p] { menu->move(p); }, Qt::QueuedConnection);
            });
        } else {
            auto* action = new QAction(Q(top.text), key);
            action->setData(static_cast<uint>(top.id));
            action->setEnabled(top.enabled);
            // The button takes its enabled state from the action, so EnableCommand greys the
            // button too.
            key->setDefaultAction(action);
            actions_.push_back(action);
            const UINT id = top.id;
            connect(action, &QAction::triggered, this, [this, id] { owner_->OnCommand(id, Notify::Command); });
        }
        row->addWidget(key);
    }
}

MenuBar::~MenuBar() = default;

// Calls itself for nested menus. Only leaf items enter actions_, so FindAction does not search
// items that open a submenu.
void MenuBar::AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu->addSeparator();
        } else if (!item.items.empty()) {
            AddItems(menu->addMenu(Q(item.text)), item.items);
        } else {
            QAction* action = menu->addAction(Q(item.text));
            action->setData(static_cast<uint>(item.id));
            action->setEnabled(item.enabled);
            // A checkable action flips its mark each time it is triggered; an owner that keeps its
            // own state sets the mark again with CheckCommand.
            if (item.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            actions_.push_back(action);
            const UINT id = item.id;
            connect(action, &QAction::triggered, this, [this, id] { owner_->OnCommand(id, Notify::Command); });
        }
    }
}

// Searches in build order, left to right and down into submenus, so the first of two items with
// the same id wins.
QAction* MenuBar::FindAction(UINT id) const {
    for (QAction* a : actions_)
        if (a->data().toUInt() == id) return a;
    return nullptr;
}

std::vector<UINT> MenuBar::Commands() const {
    std::vector<UINT> ids;
    for (QAction* a : actions_) ids.push_back(a->data().toUInt());
    return ids;
}

bool MenuBar::HasCommand(UINT id) const { return FindAction(id) != nullptr; }

bool MenuBar::TriggerCommand(UINT id) {
    QAction* a = FindAction(id);
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
}

bool MenuBar::EnableCommand(UINT id, bool enable) {
    QAction* a = FindAction(id);
    if (!a) return false;
    a->setEnabled(enable);
    return true;
}

bool MenuBar::CheckCommand(UINT id, bool check) {
    QAction* a = FindAction(id);
    if (!a) return false;
    a->setCheckable(true);
    a->setChecked(check);
    return true;
}

bool MenuBar::IsCommandEnabled(UINT id) const {
    QAction* a = FindAction(id);
    return a && a->isEnabled();
}

std::vector<std::u16string> MenuBar::TopLevelTexts() const {
    std::vector<std::u16string> texts;
    for (const MenuItem& top : description_)
        if (!top.separator) texts.push_back(top.text);
    return texts;
}

}  // namespace platform::ui
