// The one global design record, WeaponDesign, its value kinds and the legality rule shared by the
// dialogs. Seeding fills the record, the dialogs change it field by field, finishDesign prints it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// An unsigned 8-bit field: every result stored into it is kept modulo 256 (2 - 3 stores 255).
struct Byte8 {
    std::uint8_t value = 0;

    constexpr Byte8() = default;
    constexpr Byte8(int v) : value(static_cast<std::uint8_t>(v & 0xFF)) {}
    constexpr operator int() const { return value; }
    constexpr Byte8 &operator+=(int delta) { value = static_cast<std::uint8_t>((value + delta) & 0xFF); return *this; }
    constexpr Byte8 &operator-=(int delta) { value = static_cast<std::uint8_t>((value - delta) & 0xFF); return *this; }
};

// Joining texts goes through a temporary of at most this many characters.
inline constexpr std::size_t joinLimit = 255;

// A text of at most N code page 1252 bytes. Storing keeps the first N bytes; appending joins through the
// 255-character temporary and then stores; equality and contains are exact and case-sensitive.
template <std::size_t N>
struct BoundedText {
    std::array<char, N> bytes{};
    std::size_t length = 0;

    BoundedText() = default;
    BoundedText(std::string_view text) { assign(text); }
    BoundedText &operator=(std::string_view text) { assign(text); return *this; }

    void assign(std::string_view text)
    {
        length = text.size() < N ? text.size() : N;
        for (std::size_t i = 0; i < length; ++i)
            bytes[i] = text[i];
    }

    // Appends pieces left to right: bytes beyond the 255th of the joined text are dropped, then the
    // result is stored under the limit N.
    void append(std::string_view piece)
    {
        std::string joined(view());
        if (joined.size() < joinLimit)
            joined.append(piece.substr(0, joinLimit - joined.size()));
        assign(joined);
    }

    std::string_view view() const { return std::string_view(bytes.data(), length); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return length == 0; }

    // Position (from 1) of the first occurrence of needle, 0 when absent; an empty needle gives 0.
    std::size_t contains(std::string_view needle) const
    {
        if (needle.empty())
            return 0;
        std::size_t at = view().find(needle);
        return at == std::string_view::npos ? 0 : at + 1;
    }

    friend bool operator==(const BoundedText &text, std::string_view other) { return text.view() == other; }
    template <std::size_t M>
    friend bool operator==(const BoundedText &text, const BoundedText<M> &other) { return text.view() == other.view(); }
};

// The design that is being built; see the field list of the data sheet for what each holds.
// Written by seedDesign, the wizard dialogs' OK rules and finishDesign; nothing else touches it.
struct WeaponDesign {
    Byte8 weaponClass;                      // 1 to 9, the class the design was seeded from
    BoundedText<3> legality;                // "civ" < "sec" < "mil"
    BoundedText<50> slotTop;                // mount slots: "free", "NA" or the occupant's name
    BoundedText<50> slotBarrel;
    BoundedText<50> slotUnder;
    BoundedText<50> slotGrip;
    BoundedText<50> slotStock;
    std::int16_t designCost = 0;            // design points, signed 16-bit
    double weight = 0.0;                    // kilograms
    Byte8 concealability;
    BoundedText<10> fireModes;              // "EM", "HM", "SM", "AM" joined by "/"
    BoundedText<50> caliber;                // such as "9mm -> 6L"
    Byte8 ammoCapacity;
    BoundedText<255> extras;                // feature notes, most ending in "; "
    double price = 0.0;                     // set by finishDesign only
    Byte8 availabilityTime;
    Byte8 availabilityRating;
    double costFactor = 0.0;                // market factor, set by seeding (1.0) and the final modifiers
    double streetIndex = 0.0;
    BoundedText<15> availabilityTimeText;   // such as "12 Stunden", set by finishDesign only
};

// The program's one design record and the two flags beside it. All zero at start.
extern WeaponDesign weaponDesign;
extern Byte8 continueWizard;   // the dialog chain goes on while set; set by OK, cleared by Cancel
extern Byte8 exitConfirmed;    // the user confirmed the exit question

// Raises weaponDesign.legality to level ("sec" or "mil") when that is a step up; never lowers it and
// leaves a legality that is none of the three codes alone.
void raiseLegality(std::string_view level);
