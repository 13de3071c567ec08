#pragma once

// The entry-rule cases of the card window's number fields: a text as typed or pasted and the
// text the field shows when it is left. The card window's rules and the import share them.

struct TypedNumber
{
    const char* typed;
    const char* shown;
};

// The money rule (cost, price). An empty text is "0,00" too.
inline constexpr TypedNumber kMoneyCases[] = {
    // The rows every card window must show.
    {"12", "12,00"},
    {"12,5", "12,50"},
    {"12,346", "12,35"},
    {"12,344", "12,34"},
    {"12,345", "12,35"}, // the double lies just above the half
    {"2,675", "2,67"},   // ... just below
    {"0,015", "0,01"},
    {"0,004", "0,00"},
    {",5", "0,50"},
    {"5,", "5,00"},
    {"007", "7,00"},
    {"1,2,3", "0,00"},
    // More halves: the side of the double decides, an exact half goes up.
    {"0,005", "0,01"},
    {"1,005", "1,00"},
    {"0,125", "0,13"},
    {"12,3449", "12,34"},
    {"0", "0,00"},
    {"0,1", "0,10"},
    {"10,10", "10,10"},
    {"100", "100,00"},
    // Negatives (pasted): the mirror of the positive rule, two decimals stay as they are.
    {"-5", "-5,00"},
    {"-5,00", "-5,00"},
    {"-12,5", "-12,50"},
    {"-12,345", "-12,35"},
    {"-2,675", "-2,67"},
    {"-0,125", "-0,13"},
    {"-0,004", "0,00"},
    {"+7", "7,00"},
    // Exponents (pasted).
    {"1,5E2", "150,00"},
    {"1e-2", "0,01"},
    {"1234E-2", "12,34"},
    {"12345e-3", "12,35"},
    {"1E15", "1000000000000000,00"},
    {"1E20", "100000000000000000000,00"},
    {"1E400", "0,00"},
    {"1E-400", "0,00"},
    // The longest typed values: twelve characters.
    {"999999999999", "999999999999,00"},
    {"123456789012", "123456789012,00"},
    {"12345678901,5", "12345678901,50"},
    {"1234567890,12", "1234567890,12"},
    {"999999999,999", "1000000000,00"},
    // Beyond 15 significant digits the general number form rounds.
    {"12345678901234,56", "12345678901234,60"},
    // Blanks and unreadable texts.
    {" 12,5 ", "12,50"},
    {"\t3\t", "3,00"},
    {"   ", "0,00"},
    {"1.5", "0,00"},
    {"1 000", "0,00"},
    {"1,,5", "0,00"},
    {",", "0,00"},
    {"-", "0,00"},
    {"abc", "0,00"},
};

// The quantity rule (stock, warning threshold). An empty text is "0" too.
inline constexpr TypedNumber kQuantityCases[] = {
    {"   ", "0"},
    {"0012", "12"},
    {"7", "7"},
    {"9999", "9999"},
    {"12345", "12345"},
    {" 7 ", "7"},
    {"+5", "5"},
    {"1,6", "2"},
    {"1,4", "1"},
    {"2,5", "3"},
    {"0,5", "1"},
    // The largest double below one half: adding 0.5 in double precision would give 1.
    {"0,49999999999999994", "0"},
    {"1E3", "1000"},
    {"1E20", "100000000000000000000"},
    // Negatives (a stock below zero, or pasted): whole numbers stay, halves go away from zero.
    {"-3", "-3"},
    {"-8", "-8"},
    {"-2,5", "-3"},
    {"-2,4", "-2"},
    {"-0,4", "0"},
    {"1,2,3", "0"},
    {"1.5", "0"},
    {"abc", "0"},
    {"1E400", "0"},
};
