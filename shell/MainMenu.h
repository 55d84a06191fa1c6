#pragma once

// The main window's menu: "Файл", "Вид", "Настройки", "Помощь", each item a command sent to the frame and
// updated through the frame's command route whenever its menu opens.

class CMessageTarget;
class QMenuBar;

void BuildMainMenu(QMenuBar& bar, CMessageTarget& frame);
