/*
 * Builds the menu bar from fixed tables of items, one AddMenu call per batch, which keeps each
 * batch's order and turns a zero id into a separator and any other into a command action tied to
 * the frame. After every menu exists, each one is hooked so that opening it refreshes its actions
 * through the frame.
 */
#include "shell/MainMenu.h"

#include "platform/ui/CommandUI.h"
#include "session/document/MenuCommands.h"

#include <QMenu>
#include <QMenuBar>

#include <initializer_list>

namespace {

// A command, or a separator (id 0).
struct MenuItem {
    // 0 marks a separator, so no command id can be 0 here.
    UINT id;
    const char* text;
};

constexpr MenuItem kSeparator{0, ""};

// Appends after any items the menu already has, which lets "Файл" be filled in two calls around
// its export submenu.
void AddMenu(QMenu* menu, std::initializer_list<MenuItem> items, CMessageTarget& frame) {
    for (const MenuItem& item : items) {
        if (item.id == 0)
            menu->addSeparator();
        else
            AddCommandAction(*menu, item.id, QString::fromUtf8(item.text), frame);
    }
}

} // namespace

void BuildMainMenu(QMenuBar& bar, CMessageTarget& frame) {
    QMenu* file = bar.addMenu(QString::fromUtf8("Файл"));
    AddMenu(file,
            {{ID_FILE_CONVERT, "Преобразование файла данных"},
             {ID_FILE_QUICK_CONVERT, "Быстрое преобразование файла данных"},
             kSeparator,
             {ID_FILE_OPEN, "Открыть сессию"},
             {ID_FILE_SAVE, "Сохранить сессию"},
             {ID_FILE_SAVE_AS, "Сохранить сессию как..."},
             {ID_FILE_CLOSE, "Закрыть сессию"},
             kSeparator},
            frame);
    // The submenu is made between the two "Файл" batches, so it sits after the first batch's
    // closing separator.
    AddMenu(file->addMenu(QString::fromUtf8("Экспорт")),
            {{ID_EXPORT_TEXT, "В текстовый файл"}, {ID_EXPORT_PICTURE, "В графический файл"}}, frame);
    AddMenu(file,
            {kSeparator,
             {ID_FILE_PRINT, "Печать"},
             {ID_FILE_PRINT_PREVIEW, "Предварительный просмотр"},
             {ID_FILE_PRINT_SETUP, "Настройки печати"},
             kSeparator,
             {ID_FORMAT_CARD, "Форматирование карты памяти"}},
            frame);

    AddMenu(bar.addMenu(QString::fromUtf8("Вид")),
            {{ID_VIEW_ACTIVE_CHANNEL_WINDOW, "Свойства активного канала"},
             {ID_VIEW_ANALOG_VALUES_WINDOW, "Значения аналоговых каналов"},
             {ID_VIEW_DIGITAL_VALUES_WINDOW, "Значения цифровых каналов"},
             kSeparator,
             {ID_SESSION_INFO, "Описание сессии"},
             kSeparator,
             {ID_CENTER_ACTIVE_CHANNEL, "Переместить активный канал в центр"},
             {ID_CENTER_ALL_CHANNELS, "Переместить все каналы в центр"},
             {ID_AUTOSCALE, "Автомасштабирование"},
             kSeparator,
             {ID_ADD_LABEL, "Добавить метку"},
             {ID_LABEL_PROPERTIES, "Свойства меток"},
             {ID_DELETE_LABELS, "Удалить метки"},
             {ID_GO_TO_LABEL, "Переход к метке"}},
            frame);

    AddMenu(bar.addMenu(QString::fromUtf8("Настройки")),
            {{ID_CHANNEL_PROPERTIES, "Свойства каналов"},
             {ID_PROFILES, "Управление профилем"},
             {ID_MODULES, "Управление модулями"},
             {ID_USER_SETTINGS, "Настройки пользователя"},
             {ID_CALC_CHANNELS, "Вычисляемые каналы"}},
            frame);

    AddMenu(bar.addMenu(QString::fromUtf8("Помощь")),
            {{ID_HELP_CONTENTS, "Справка"}, {ID_APP_ABOUT, "О программе"}}, frame);

    // findChildren searches recursively by default, so the export submenu inside "Файл" is hooked
    // too; this must run last, or a menu added afterwards would never be updated.
    for (QMenu* menu : bar.findChildren<QMenu*>())
        QObject::connect(menu, &QMenu::aboutToShow, [menu, &frame] { UpdateCommandActions(*menu, frame); });
}
