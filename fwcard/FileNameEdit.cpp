/*
 * Puts a line edit and a browse button together as one field: the edit holds the name, and the
 * button opens a file dialog that writes its choice back through setText.
 */
#include "fwcard/FileNameEdit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <utility>

namespace fwcard {

FileNameEdit::FileNameEdit(QString dialogTitle, QString filter, QString defaultSuffix, QWidget* parent)
    : QWidget(parent), m_dialogTitle(std::move(dialogTitle)), m_filter(std::move(filter)),
      m_defaultSuffix(std::move(defaultSuffix)), m_edit(new QLineEdit(this)),
      m_browse(new QToolButton(this)) {
    m_browse->setText(QStringLiteral("..."));
    // Tab and clicks leave focus in the edit, which is also the widget's focus proxy.
    m_browse->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit);
    layout->addWidget(m_browse);
    setFocusProxy(m_edit);
    connect(m_browse, &QToolButton::clicked, this, &FileNameEdit::Browse);
}

QString FileNameEdit::text() const {
    return m_edit->text();
}

void FileNameEdit::setText(const QString& text) {
    m_edit->setText(text);
}

void FileNameEdit::Browse() {
    QFileDialog dialog(this, m_dialogTitle, QFileInfo(text()).absolutePath(), m_filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(m_defaultSuffix);
    // Preselects the named file in the dialog when the field holds a name.
    if (!text().isEmpty())
        dialog.selectFile(QFileInfo(text()).fileName());
    // A cancelled dialog leaves the field as it was.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        setText(dialog.selectedFiles().front());
}

} // namespace fwcard
