#pragma once

#include "card/entry_rules.h"
#include "widgets/number_field.h"

// The two kinds of number field of the card window and the stock dialog.
inline constexpr NumberRules kMoneyField{moneyKeyAccepted, insertsCharacter, moneyRule, true};
inline constexpr NumberRules kQuantityField{quantityKeyAccepted, insertsCharacter, quantityRule,
                                            false};
