#include "ui/controls/NumberEdit.h"

#include "ui/controls/Skin.h"

#include <QValidator>

#include <algorithm>
#include <limits>

namespace pexon {
namespace {

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool AllDigits(std::u16string_view text) { return std::all_of(text.begin(), text.end(), IsAsciiDigit); }

std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

// The largest number of n digits that a uint32_t holds.
std::uint32_t LargestOfDigits(int nDigits) {
    std::uint64_t largest = 0;
    for (int i = 0; i < nDigits; ++i) largest = largest * 10 + 9;
    return std::uint32_t(std::min<std::uint64_t>(largest, std::numeric_limits<std::uint32_t>::max()));
}

// Every change of the text passes here, typed or pasted or dropped: QLineEdit undoes a change
// the validator calls invalid, so a refused paste leaves the box exactly as it was.
class CDigitsValidator final : public QValidator {
public:
    CDigitsValidator(int nMaxDigits, QObject* pParent) : QValidator(pParent), m_nMaxDigits(nMaxDigits) {}

    State validate(QString& input, int&) const override {
        const std::u16string_view text = View(input);
        if (text.size() > size_t(m_nMaxDigits) || !AllDigits(text)) return Invalid;
        // An empty box is a place to type into, not yet a number.
        return text.empty() ? Intermediate : Acceptable;
    }

private:
    int m_nMaxDigits;
};

}  // namespace

std::optional<std::uint32_t> ParseNumberText(std::u16string_view text, int nMaxDigits, std::uint32_t nMin,
                                             std::uint32_t nMax) {
    if (text.empty() || nMaxDigits < 1 || text.size() > size_t(std::min(nMaxDigits, kMaxNumberDigits)) ||
        !AllDigits(text)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;  // ten digits fit in 64 bits
    for (const char16_t c : text) value = value * 10 + std::uint64_t(c - u'0');
    if (value < nMin || value > nMax) return std::nullopt;
    return std::uint32_t(value);
}

CNumberEdit::CNumberEdit(int nMaxDigits, QWidget* pParent)
    : QLineEdit(pParent),
      m_nMaxDigits(std::clamp(nMaxDigits, 1, kMaxNumberDigits)),
      m_nMax(LargestOfDigits(m_nMaxDigits)) {
    // No maxLength: QLineEdit would cut a long paste to fit instead of refusing it.
    setValidator(new CDigitsValidator(m_nMaxDigits, this));
    setInputMethodHints(Qt::ImhDigitsOnly);
    CSkin::Instance().StyleField(*this);
    connect(this, &QLineEdit::editingFinished, this, [this] { Commit(); });
}

void CNumberEdit::SetRange(std::uint32_t nMin, std::uint32_t nMax) {
    if (nMin > nMax) return;
    m_nMin = nMin;
    m_nMax = nMax;
}

std::optional<std::uint32_t> CNumberEdit::GetValue() const {
    return ParseNumberText(View(text()), m_nMaxDigits, m_nMin, m_nMax);
}

bool CNumberEdit::SetValue(std::uint32_t nValue) {
    const QString digits = QString::number(nValue);
    if (digits.size() > m_nMaxDigits) return false;
    setText(digits);
    return true;
}

std::optional<std::uint32_t> CNumberEdit::Commit() {
    const std::optional<std::uint32_t> value = GetValue();
    if (value) {
        const QString plain = QString::number(*value);
        if (plain != text()) setText(plain);
        emit Committed(*value);
    }
    return value;
}

}  // namespace pexon
