#pragma once

// A file name field with a browse button beside it, which opens the file dialog on the file named and puts
// the chosen file's name into the field (with the default extension when the name has none).

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace fwcard {

class FileNameEdit : public QWidget {
public:
    // filter in the dialog's form, as "Intel HEX32 (*.hex)"; defaultSuffix without the dot.
    FileNameEdit(QString dialogTitle, QString filter, QString defaultSuffix, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }

private:
    void Browse();

    QString m_dialogTitle;
    QString m_filter;
    QString m_defaultSuffix;
    QLineEdit* m_edit;
    QToolButton* m_browse;
};

} // namespace fwcard
