#include "import/import_plan.h"

#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "archive/codec.h"
#include "archive/record_blocks.h"
#include "common/text.h"

#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

constexpr int kCodeField = 0; // Field::Codice is the first of kImportFields
static_assert(kImportFields[kCodeField] == Field::Codice);

// New cards are appended this many at a time: one lock and one sync each.
constexpr int kAppendBatch = 1000;

} // namespace

ImportPlan::ImportPlan(Sheet sheet, QHash<QString, int> existingCodes)
    : m_rows(std::move(sheet)), m_existing(std::move(existingCodes))
{
    if (!m_rows.isEmpty())
        m_header = m_rows.takeFirst();
    // Rows with no text at all are not products.
    const auto blank = [](const QString& cell) {
        return std::all_of(cell.begin(), cell.end(), [](QChar c) { return c.unicode() <= 32; });
    };
    m_rows.removeIf(
        [&](const QStringList& row) { return std::all_of(row.begin(), row.end(), blank); });
    m_mapping = matchColumns(m_header);
    computeValues();
}

void ImportPlan::setMapping(const ColumnMapping& mapping)
{
    m_mapping = mapping;
    while (m_mapping.size() < m_header.size())
        m_mapping.append(std::nullopt);
    computeValues();
}

void ImportPlan::setColumnField(int column, std::optional<Field> field)
{
    ColumnMapping mapping = m_mapping;
    if (field) {
        for (auto& f : mapping) {
            if (f == field)
                f.reset();
        }
    }
    if (column >= 0 && column < mapping.size())
        mapping[column] = field;
    setMapping(mapping);
}

void ImportPlan::setExistingCodes(QHash<QString, int> codes)
{
    m_existing = std::move(codes);
    computeOutcomes();
}

void ImportPlan::setMode(Mode mode)
{
    m_mode = mode;
    computeOutcomes();
}

void ImportPlan::computeValues()
{
    m_mapped.fill(false);
    m_slots = 0;
    std::array<int, kImportFields.size()> columns;
    for (int f = 0; f < kFields; ++f) {
        columns[f] = columnOfField(m_mapping, kImportFields[f]);
        m_mapped[f] = columns[f] >= 0;
        m_slot[f] = m_mapped[f] ? m_slots++ : -1;
    }
    m_values = QList<QString>(qsizetype(m_rows.size()) * m_slots);
    m_errors.clear();
    m_rowErrors = QList<bool>(m_rows.size(), false);
    for (int r = 0; r < m_rows.size(); ++r) {
        const QStringList& cells = m_rows.at(r);
        for (int f = 0; f < kFields; ++f) {
            if (!m_mapped[f])
                continue;
            const int c = columns[f];
            CellValue v = importValue(kImportFields[f], c < cells.size() ? cells.at(c) : QString());
            m_values[valueAt(r, f)] = std::move(v.text);
            if (!v.error.isEmpty()) {
                m_errors.insert(at(r, f), v.error);
                m_rowErrors[r] = true;
            }
        }
    }
    computeOutcomes();
}

void ImportPlan::computeOutcomes()
{
    const int rows = int(m_rows.size());
    m_outcomes = QList<Outcome>(rows, Outcome::Skipped);
    m_targets = QList<Target>(rows);
    m_counts = {};
    // The required fields the sheet has no column for: every new card would miss them.
    m_newCardsComplete = true;
    for (int f = 0; f < kFields; ++f)
        m_newCardsComplete &= m_mapped[f] || missingValue(kImportFields[f]).error.isEmpty();

    QHash<QString, Target> inSheet; // code -> what the first row that gave it writes to
    if (m_mode == Mode::UpdateByCode)
        inSheet.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        const bool rowErrors = m_rowErrors.at(r);
        const QString rowCode = code(r);
        Target target{Target::Kind::NewCard, r};
        bool repeat = false;
        if (!rowErrors && m_mode == Mode::UpdateByCode) {
            if (const auto it = inSheet.constFind(rowCode); it != inSheet.constEnd()) {
                target = it.value();
                repeat = true;
            } else if (const auto e = m_existing.constFind(rowCode); e != m_existing.constEnd()) {
                target = {Target::Kind::Card, e.value()};
            }
        }
        // A row is new when it makes a card: the first row of a code the archive lacks.
        const bool isNew = target.kind == Target::Kind::NewCard && !repeat;
        if (rowErrors || (isNew && !m_newCardsComplete)) {
            ++m_counts.skipped;
            continue;
        }
        m_targets[r] = target;
        m_outcomes[r] = isNew ? Outcome::New : Outcome::Update;
        ++(isNew ? m_counts.added : m_counts.updated);
        if (m_mode == Mode::UpdateByCode && !repeat)
            inSheet.insert(rowCode, target);
    }
}

QString ImportPlan::value(int row, int field) const
{
    if (m_mapped[field])
        return m_values.at(valueAt(row, field));
    return kept(row, field) ? QString() : missingValue(kImportFields[field]).text;
}

bool ImportPlan::kept(int row, int field) const
{
    return !m_mapped[field] && m_outcomes.at(row) == Outcome::Update;
}

QString ImportPlan::error(int row, int field) const
{
    if (m_mapped[field])
        return m_errors.value(at(row, field));
    if (m_outcomes.at(row) == Outcome::Update)
        return {};
    // An error of a column the sheet lacks shows on the rows that would be new cards.
    const bool wouldBeNew = m_outcomes.at(row) == Outcome::New ||
                            (m_mode == Mode::AlwaysAdd || !m_existing.contains(code(row)));
    return wouldBeNew ? missingValue(kImportFields[field]).error : QString();
}

QString ImportPlan::code(int row) const
{
    return m_mapped[kCodeField] ? m_values.at(valueAt(row, kCodeField)) : QString();
}

QList<std::pair<int, int>> ImportPlan::updates() const
{
    // The last row of each existing card, in the order the cards were first named.
    QHash<int, int> last;
    QList<int> order;
    for (int r = 0; r < rowCount(); ++r) {
        const Target& target = m_targets.at(r);
        if (m_outcomes.at(r) != Outcome::Update || target.kind != Target::Kind::Card)
            continue; // a row of a new card is handled in additions()
        if (!last.contains(target.index))
            order.append(target.index);
        last.insert(target.index, r);
    }
    QList<std::pair<int, int>> result;
    for (int t : order)
        result.append({t, last.value(t)});
    return result;
}

QList<int> ImportPlan::additions() const
{
    // Each new card takes the values of the last row that names its code.
    QList<int> rows;
    QHash<int, qsizetype> slotOf; // first row of a new card -> its place in rows
    for (int r = 0; r < rowCount(); ++r) {
        if (m_outcomes.at(r) == Outcome::New) {
            slotOf.insert(r, rows.size());
            rows.append(r);
            continue;
        }
        const Target& target = m_targets.at(r);
        if (m_outcomes.at(r) == Outcome::Update && target.kind == Target::Kind::NewCard)
            rows[slotOf.value(target.index)] = r;
    }
    return rows;
}

void ImportPlan::fillCard(int row, TSchedaProdotto& card, bool newCard) const
{
    for (int f = 0; f < kFields; ++f) {
        if (m_mapped[f])
            card.setField(kImportFields[f], m_values.at(valueAt(row, f)));
        else if (newCard)
            card.setField(kImportFields[f], missingValue(kImportFields[f]).text);
    }
}

QHash<QString, int> archiveCodes(const QString& archivePath)
{
    QHash<QString, int> codes;
    std::optional<ArchiveReader> reader = ArchiveReader::open(archivePath);
    if (!reader)
        return codes;
    const FieldLayout code = layoutOf(Field::Codice);
    const int count = reader->CardCount();
    codes.reserve(count);
    const ScanEnd end = forEachRecordBlock(*reader, 0, count, [&](const char* record, int number) {
        const QString text =
            trimText(LoadText(QByteArrayView(record + code.offset, code.width + 1)));
        if (!text.isEmpty())
            codes.insert(text, codes.value(text, number - 1)); // the first card keeps it
        return true;
    });
    if (end.archiveFailed)
        throw ArchiveError(end.error.toStdString(), end.problem);
    return codes;
}

ImportResult runImport(const ImportPlan& plan, const QString& archivePath, const BackupStep& backup,
                       const ProgressStep& progress)
{
    ImportResult result;
    const QList<std::pair<int, int>> updates = plan.updates();
    QList<int> additions = plan.additions();
    result.total = int(updates.size() + additions.size());
    if (result.total == 0)
        return result;
    if (backup && !backup()) {
        result.backupFailed = true;
        return result;
    }
    std::optional<Archive> archive;
    WritePacer pacer;    // another copy saving meanwhile gets its turn
    int batchStart = -1; // the cards in the archive before the batch being appended
    try {
        archive.emplace(Archive::OpenArchive(archivePath));
        for (const auto& [index, row] : updates) {
            // Another copy may have changed the card since the preview: a card that no longer
            // has the code is left alone and the row becomes a new card.
            TSchedaProdotto card =
                index < archive->CardCount() ? archive->ReadCard(index) : TSchedaProdotto{};
            if (trimText(card.field(Field::Codice)) != plan.code(row)) {
                if (plan.newCardsComplete())
                    additions.append(row);
                continue;
            }
            plan.fillCard(row, card, false);
            archive->WriteCard(index, card);
            ++result.written;
            pacer.betweenWrites();
            if (progress && !progress(result.written, result.total)) {
                result.cancelled = true;
                break;
            }
        }
        std::vector<TSchedaProdotto> batch;
        batch.reserve(kAppendBatch);
        for (qsizetype i = 0; i < additions.size() && !result.cancelled; i += kAppendBatch) {
            batch.clear();
            for (qsizetype j = i; j < std::min(additions.size(), i + kAppendBatch); ++j) {
                TSchedaProdotto card; // no attachments
                plan.fillCard(additions.at(j), card, true);
                batch.push_back(card);
            }
            batchStart = archive->CardCount();
            archive->AppendCards(batch.data(), int(batch.size()));
            batchStart = -1;
            result.written += int(batch.size());
            pacer.betweenWrites();
            if (progress && !progress(result.written, result.total)) {
                result.cancelled = true;
                break;
            }
        }
        archive->CloseArchive();
    } catch (const ArchiveError& error) {
        result.failed = true;
        result.detail = QString::fromStdString(error.what());
        result.problem = error.problem();
        // A batch cut short may have left some of its cards whole: they count as imported.
        if (archive && batchStart >= 0) {
            try {
                result.written += std::max(0, archive->CardCount() - batchStart);
            } catch (const ArchiveError&) {
            }
        }
    }
    return result;
}
