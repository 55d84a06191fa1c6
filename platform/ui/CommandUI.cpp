/*
 * Tags QActions with a command id stored as a dynamic property; triggering sends WM_COMMAND to the
 * receiver, and before display ActionCmdUI lets update handlers set each tagged action's state.
 */
#include "platform/ui/CommandUI.h"

#include <QAction>
#include <QMenu>
#include <QString>

namespace {

constexpr const char* kCommandProperty = "tavikCommandId";

class ActionCmdUI : public CCmdUI {
public:
    ActionCmdUI(QAction& action, UINT id) : CCmdUI(id), m_action(action) {}

    void Enable(BOOL on) override { m_action.setEnabled(on != FALSE); }
    void SetCheck(int check) override {
        // Any handler that calls SetCheck makes the action checkable, even when it unchecks it.
        m_action.setCheckable(true);
        m_action.setChecked(check != 0);
    }
    void SetText(std::string_view text) override {
        m_action.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

private:
    QAction& m_action;
};

} // namespace

UINT CommandIdOf(const QAction& action) {
    // An action without the property yields an invalid variant, which converts to 0.
    return action.property(kCommandProperty).toUInt();
}

QAction* AddCommandAction(QMenu& menu, UINT id, const QString& text, CMessageTarget& receiver) {
    QAction* action = menu.addAction(text);
    action->setProperty(kCommandProperty, id);
    QObject::connect(action, &QAction::triggered,
                     [&receiver, id] { receiver.SendMessage(WM_COMMAND, id, 0); });
    return action;
}

void UpdateCommandActions(QMenu& menu, CMessageTarget& receiver) {
    for (QAction* action : menu.actions()) {
        const UINT id = CommandIdOf(*action);
        if (id == 0)
            continue;
        ActionCmdUI cmdUI(*action, id);
        if (!receiver.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &cmdUI))
            action->setEnabled(receiver.OnCmdMsg(id, CN_FIND_COMMAND_HANDLER, nullptr) != FALSE);
    }
}
