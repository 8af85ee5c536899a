// CNumberEdit: the skinned box a number is typed into (the macro editor's repeat count, a
// number asked for in a message window). Only the digits 0 to 9 get in, never more than the
// box's count of them:
// - a typed letter, sign, blank or extra digit is refused as it is typed;
// - a paste is taken whole when it is all digits and still fits, and refused whole otherwise
//   (filtering "12a3" to "123" or "-5" to "5" would hand over a number the user never wrote).
// Reading is strict: a number only when the box holds one to N digits within the box's range;
// an empty box, too many digits or a number out of range give nothing, never a stand-in 0.
// Its look (fill, frame, font, text colour) comes from the skin.
#pragma once

#include <QLineEdit>

#include <cstdint>
#include <optional>
#include <string_view>

namespace pexon {

// Most digits a box takes: every number of ten digits up to 4294967295 is still a uint32_t.
inline constexpr int kMaxNumberDigits = 10;

// The strict reading on its own: text of 1..nMaxDigits ASCII digits whose value lies in
// nMin..nMax, else nothing.
std::optional<std::uint32_t> ParseNumberText(std::u16string_view text, int nMaxDigits, std::uint32_t nMin,
                                             std::uint32_t nMax);

class CNumberEdit : public QLineEdit {
    Q_OBJECT

public:
    // A box of at most nMaxDigits digits (cut to 1..10); its range is every number of that
    // many digits until SetRange narrows it.
    explicit CNumberEdit(int nMaxDigits, QWidget* pParent = nullptr);

    int MaxDigits() const { return m_nMaxDigits; }
    // The numbers GetValue and Commit accept; nMin > nMax leaves the range as it was.
    void SetRange(std::uint32_t nMin, std::uint32_t nMax);
    std::uint32_t Min() const { return m_nMin; }
    std::uint32_t Max() const { return m_nMax; }

    // The box's number read strictly, or nothing.
    std::optional<std::uint32_t> GetValue() const;
    // Shows the number in decimal; false (and the box unchanged) when it has more digits than
    // the box takes. Out-of-range numbers are shown: the owner may be about to correct them.
    bool SetValue(std::uint32_t nValue);

    // The user is done with the box (Enter, or the focus left it; the owner may call it too):
    // reads it strictly, shows a number in its plain form ("007" becomes "7") and reports it
    // with Committed. Returns what GetValue returned.
    std::optional<std::uint32_t> Commit();

signals:
    void Committed(quint32 nValue);

private:
    int m_nMaxDigits;
    std::uint32_t m_nMin = 0;
    std::uint32_t m_nMax;
};

}  // namespace pexon
