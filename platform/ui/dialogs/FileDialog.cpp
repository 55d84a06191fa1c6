#include "platform/ui/dialogs/FileDialog.h"

#include "platform/core/ShellServices.h"
#include "platform/ui/dialogs/FileDialogFilter.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QTreeView>

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : QFileDialog(parent && parent->HasWindow() ? parent->Widget() : nullptr), CWnd(this),
      m_sidePanel(new QWidget(this)), m_confirmOverwrite((flags & OFN_OVERWRITEPROMPT) != 0) {
    // Qt builds its own widgets only for its own dialog; the side panel and the hooks need them.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(openFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(openFileDialog && (flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                              : QFileDialog::AnyFile);
    // Qt would ask about the typed name alone; the dialog asks itself, about every file the name stands for.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    if (defaultExt)
        setDefaultSuffix(ToQString(defaultExt));
    if (filter)
        setNameFilters(NameFiltersOf(filter));
    if (fileName)
        selectFile(ToQString(fileName));

    m_sidePanel->setObjectName(QStringLiteral("sidePanel"));
    m_sidePanel->setFixedWidth(0);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_sidePanel, 0, grid->columnCount(), grid->rowCount(), 1);

    // Qt sizes the detail view's size, type and date columns for English samples; the Russian units and
    // dates are wider. Each column fits its contents, and the names take the width left.
    if (auto* details = findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView& header = *details->header();
        header.setStretchLastSection(false);
        header.setSectionResizeMode(QHeaderView::ResizeToContents);
        header.setSectionResizeMode(0, QHeaderView::Stretch);
    }

    // Both views of the folder (list and details) share one selection model.
    if (auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView")))
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, list] { SelectionChanged(*list->selectionModel()); });
    // Every way into a folder (a double click, a typed name, the folder list, back and up) moves the model's
    // root.
    if (auto* model = findChild<QFileSystemModel*>())
        connect(model, &QFileSystemModel::rootPathChanged, this, [this] {
            if (m_inModalRun)
                OnFolderChange();
        });
}

CFileDialog::~CFileDialog() = default;

void CFileDialog::SetInitialFolder(std::string_view folder) {
    setDirectory(ToQString(folder));
}

int CFileDialog::DoModal() {
    OnInitDialog();
    // The side panel widens the dialog by its own width rather than narrowing the file list.
    if (!m_widened && m_sidePanel->minimumWidth() > 0) {
        resize(width() + m_sidePanel->minimumWidth(), height());
        m_widened = true;
    }
    m_inModalRun = true;
    const int result = exec();
    m_inModalRun = false;
    return result == QDialog::Accepted ? IDOK : IDCANCEL;
}

BOOL CFileDialog::OnInitDialog() {
    return TRUE;
}

BOOL CFileDialog::OnFileNameOK() {
    return FALSE;
}

void CFileDialog::OnFileNameChange() {}

void CFileDialog::OnFolderChange() {}

std::vector<std::string> CFileDialog::FilesSavedAs(const std::string& path) const {
    return {path};
}

// Qt's own question, in its own words and the translation the program loads, naming the file that exists.
bool CFileDialog::MayReplaceExisting() {
    if (!m_confirmOverwrite || acceptMode() != QFileDialog::AcceptSave)
        return true;
    for (const std::string& file : FilesSavedAs(m_pathName)) {
        const QFileInfo info(QString::fromStdString(file));
        if (info.exists())
            return QMessageBox::warning(
                       this, windowTitle(),
                       QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    }
    return true;
}

// The file selected, when it differs from the one last told of: Qt selects a file again as it completes its
// name in the name edit. A folder is no file name; an emptied selection (entering a folder empties it)
// forgets the file, so that choosing it again counts and nothing asks for a file of the folder left.
void CFileDialog::SelectionChanged(const QItemSelectionModel& selection) {
    const QModelIndexList rows = selection.selectedRows();
    if (rows.isEmpty()) {
        m_selectedFile.clear();
        m_pathName.clear();
        return;
    }
    const auto* model = qobject_cast<const QFileSystemModel*>(rows.front().model());
    if (!model || model->isDir(rows.front()))
        return;
    const QString path = model->filePath(rows.front());
    if (path == m_selectedFile)
        return;
    m_selectedFile = path;
    m_pathName = path.toStdString();
    OnFileNameChange();
}

void CFileDialog::done(int result) {
    if (result == QDialog::Accepted) {
        m_pathName = selectedFiles().value(0).toStdString();
        if (!MayReplaceExisting() || OnFileNameOK())
            return;
    }
    QFileDialog::done(result);
}
