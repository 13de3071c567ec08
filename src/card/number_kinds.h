#pragma once

#include "archive/field_table.h"
#include "card/entry_rules.h"
#include "widgets/number_field.h"

// The two kinds of number field of the card window and the stock dialog.
inline constexpr NumberRules kMoneyField{moneyKeyAccepted, insertsCharacter, moneyRule, true};
inline constexpr NumberRules kQuantityField{quantityKeyAccepted, insertsCharacter, quantityRule,
                                            false};

// The rules of a field's control by the field's kind; null for a field that holds no number.
constexpr const NumberRules* numberRulesOf(Field f)
{
    switch (fieldKind(f)) {
    case FieldKind::Money:
        return &kMoneyField;
    case FieldKind::Quantity:
        return &kQuantityField;
    default:
        return nullptr;
    }
}
