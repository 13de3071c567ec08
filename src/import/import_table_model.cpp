#include "import/import_table_model.h"

#include "import/columns.h"
#include "import/import_plan.h"
#include "import/import_texts.h"

#include <QBrush>
#include <QColor>
#include <QFont>

ImportTableModel::ImportTableModel(const ImportPlan& plan, QObject* parent)
    : QAbstractTableModel(parent), m_plan(plan)
{
}

void ImportTableModel::planChanged()
{
    beginResetModel();
    endResetModel();
}

QString ImportTableModel::rowDetail(int row) const
{
    const QModelIndex first = index(row, 0);
    const QString outcome = data(first, Qt::DisplayRole).toString();
    QStringList parts{outcome};
    for (const QString& note : {data(first, Qt::ToolTipRole).toString(), m_plan.codeWarning(row)}) {
        if (!note.isEmpty())
            parts << note;
    }
    return parts.join(QStringLiteral(" \u2014 "));
}

int ImportTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_plan.rowCount();
}

int ImportTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + int(kImportFields.size());
}

QVariant ImportTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    if (index.column() == 0) {
        const ImportPlan::Outcome outcome = m_plan.outcome(row);
        const bool notApplied =
            outcome == ImportPlan::Outcome::Skipped || outcome == ImportPlan::Outcome::Ambiguous;
        if (role == Qt::DisplayRole) {
            const QString line = QString::number(m_plan.sheetLine(row)) + QStringLiteral(". ");
            switch (outcome) {
            case ImportPlan::Outcome::New:
                return line + kTextRigaNuova;
            case ImportPlan::Outcome::Update:
                return line + kTextRigaAggiorna;
            case ImportPlan::Outcome::Unchanged:
                return line + kTextRigaInvariata;
            case ImportPlan::Outcome::Ambiguous:
                return line + kTextRigaAmbigua;
            case ImportPlan::Outcome::Skipped:
                return line + kTextRigaScartata;
            }
        }
        if (role == Qt::ToolTipRole) {
            if (outcome == ImportPlan::Outcome::Unchanged)
                return kTipInvariata;
            const QString reason = m_plan.reason(row);
            return reason.isEmpty() ? QVariant() : reason;
        }
        if (role == Qt::ForegroundRole && notApplied)
            return QBrush(QColor(0xB0, 0x00, 0x00));
        return {};
    }
    const int field = index.column() - 1;
    switch (role) {
    case Qt::DisplayRole:
        if (m_plan.kept(row, field))
            return kTextInvariato;
        if (m_plan.changes(row, field)) {
            const QString before = m_plan.oldValue(row, field);
            return kTextCambio.arg(before.isEmpty() ? kTextVuoto : before,
                                   m_plan.value(row, field));
        }
        return m_plan.value(row, field);
    case Qt::ToolTipRole: {
        const QString error = m_plan.error(row, field);
        if (!error.isEmpty())
            return error;
        if (field == 0 && !m_plan.codeWarning(row).isEmpty())
            return m_plan.codeWarning(row);
        if (m_plan.changes(row, field))
            return kTipCambio.arg(m_plan.oldValue(row, field));
        return m_plan.kept(row, field) ? kTipInvariato : QVariant();
    }
    case Qt::BackgroundRole:
        if (!m_plan.error(row, field).isEmpty())
            return QBrush(QColor(0xFF, 0xC8, 0xC8));
        // A code that may be misread: imported all the same, on an orange ground.
        if (field == 0 && !m_plan.codeWarning(row).isEmpty())
            return QBrush(QColor(0xFF, 0xDD, 0xA8));
        if (m_plan.changes(row, field))
            return QBrush(QColor(0xFF, 0xF2, 0xB8));
        return {};
    case Qt::FontRole:
        if (m_plan.changes(row, field)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        if (m_plan.kept(row, field))
            return QBrush(QColor(0x80, 0x80, 0x80));
        return {};
    default:
        return {};
    }
}

QVariant ImportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return kTextColonnaEsito;
    return fieldTitle(kImportFields[section - 1]);
}
