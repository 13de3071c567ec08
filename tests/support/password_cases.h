#pragma once

#include <QString>

#include <vector>

// Typed passwords against a stored one: the store test checks them against the core, the login
// window test types them into the window.
struct PasswordCase
{
    const char* name;
    QString stored; // the stored password (upper case, as the store keeps it); empty: no store
    QString typed;
    bool matches;
};

inline std::vector<PasswordCase> passwordCases()
{
    const QString girasole = QStringLiteral("GIRASOLEBIANCO");
    return {
        {"lower case", girasole, QStringLiteral("girasolebianco"), true},
        {"upper case", girasole, QStringLiteral("GIRASOLEBIANCO"), true},
        {"mixed case", girasole, QStringLiteral("GiraSoleBianco"), true},
        {"blanks around", girasole, QStringLiteral("  girasolebianco   "), true},
        {"blank inside", girasole, QStringLiteral("girasole bianco"), false},
        {"wrong word", girasole, QStringLiteral("girasolerosso"), false},
        {"part of it", girasole, QStringLiteral("girasole"), false},
        {"longer", girasole, QStringLiteral("girasolebianco1"), false},
        {"blank typed", girasole, QStringLiteral("   "), false},
        {"accented, as stored", QStringLiteral("PERCHÉ"), QStringLiteral("perchÉ"), true},
        {"accented, other case", QStringLiteral("PERCHÉ"), QStringLiteral("perché"), false},
        {"empty store, blank typed", QString(), QStringLiteral(" "), false},
        {"empty store, word typed", QString(), QStringLiteral("girasolebianco"), false},
    };
}
