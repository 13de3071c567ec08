#include "output/sheet_file_dialog.h"

#include "common/program_folder.h"
#include "output/export_texts.h"
#include "output/output_seams.h"

#include <QDir>
#include <QFileDialog>

namespace {

std::function<SheetDialogAnswer(QWidget*, const QString&)>& dialogSeam()
{
    static std::function<SheetDialogAnswer(QWidget*, const QString&)> dialog;
    return dialog;
}

SheetDialogAnswer askForFile(QWidget* owner, const QString& filters)
{
    if (dialogSeam())
        return dialogSeam()(owner, filters);
    QFileDialog dialog(owner, kTitleSalvaFoglio, programFolder(), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The name is proposed without a suffix: the dialog adds the one of the filter chosen.
    dialog.setDefaultSuffix(sheetSuffix(SheetFormat::Xlsx));
    dialog.selectFile(kNomeFoglio);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        dialog.setDefaultSuffix(
            sheetSuffix(f == kFilterFoglioOds ? SheetFormat::Ods : SheetFormat::Xlsx));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

} // namespace

void setSheetFileDialogForTesting(
    std::function<SheetDialogAnswer(QWidget* owner, const QString& filters)> dialog)
{
    dialogSeam() = std::move(dialog);
}

std::optional<SheetFileChoice> chooseSheetFile(QWidget* owner)
{
    const SheetDialogAnswer answer =
        askForFile(owner, kFilterFoglioXlsx + QStringLiteral(";;") + kFilterFoglioOds);
    if (answer.path.isEmpty())
        return std::nullopt;
    const SheetFormat chosen =
        answer.filter == kFilterFoglioOds ? SheetFormat::Ods : SheetFormat::Xlsx;
    SheetFileChoice choice;
    choice.path = withSheetSuffix(answer.path, chosen);
    choice.format = sheetFormatOfName(choice.path).value_or(chosen);
    return choice;
}
