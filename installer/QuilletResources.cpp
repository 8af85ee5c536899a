/*
 * Serves the program's resources from constants instead of a resource file: one string, one icon
 * and the dialog template, each found by id, with nullopt or nullptr for any other id.
 */
#include "installer/QuilletResources.h"

namespace pexon::quillet {
namespace {

constexpr IconResource kAppIcon{IDR_MAINFRAME};
constexpr DialogTemplate kQuilletDialog{IDD_QUILLET_DIALOG, u"Quillet", u"MS Shell Dlg"};

}  // namespace

std::optional<std::u16string_view> LoadResourceString(unsigned nId) {
    if (nId == IDS_ABOUTBOX) return u"&About Quillet...";
    return std::nullopt;
}

HICON LoadResourceIcon(unsigned nId) {
    return nId == IDR_MAINFRAME ? &kAppIcon : nullptr;
}

const DialogTemplate& QuilletDialogTemplate() {
    return kQuilletDialog;
}

}  // namespace pexon::quillet
