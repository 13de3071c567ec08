#pragma once

#include <QAbstractTableModel>

class ImportPlan;

// The preview of an import: one row per data row of the sheet, as the cards will store it. The
// first column says what happens to the row (new card, update, left out), then the card's
// fields. A cell the card cannot hold is painted red with the reason as its tooltip; a field kept
// from the card on an update shows "(invariato)". Cells are made only when shown, so a sheet of
// 100,000 rows scrolls as one of ten.
class ImportTableModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ImportTableModel(const ImportPlan& plan, QObject* parent = nullptr);

    // The row's outcome as its first cell says it, and the reason its tooltip gives (the
    // refused cells' reasons), for the line under the preview.
    QString rowDetail(int row) const;

    // The plan changed (mapping or mode): every cell may have.
    void planChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ImportPlan& m_plan;
};
