#include "device/keyboard/KbApply.h"

#include <algorithm>
#include <span>

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "device/keyboard/KbLighting.h"
#include "device/keyboard/KbMatrix.h"
#include "device/keyboard/KbOnboard.h"
#include "device/keyboard/KbTransport.h"

namespace pexon {
namespace {

std::span<uint8_t, kOnboardProfileBytes> OnboardProfile(OnboardCfg& cfg, size_t at) {
    return std::span<uint8_t, kOnboardProfileBytes>(cfg.data() + at, kOnboardProfileBytes);
}

bool Debug() { return gVar.Debug != 0; }
bool GoOn() { return gVar.GoWithNoDev != 0; }

void LogOnboard(const OnboardCfg& cfg, const char* global, const char* pro1, const char* pro2) {
    LogHex(cfg.data(), kOnboardGlobalBytes, 8, global);
    LogHex(cfg.data() + kOnboardPro1, kOnboardProfileBytes, 8, pro1);
    if (pro2 != nullptr) LogHex(cfg.data() + kOnboardPro2, kOnboardProfileBytes, 8, pro2);
}

// Writes the game-group colours; false when a page failed and the apply must stop.
bool WriteLedMatrix(KbApplyContext& ctx) {
    const uint8_t first = gVar.kb.GaoshouAddr;
    const ProfileKeyboard& kb = ctx.snapshot.Second().kb;
    for (size_t page = 0; page < std::size(kLedPageSets); ++page) {
        const KbLedPage bytes = BuildLedPage(kb, page, gVar.kb);
        if (Debug()) {
            for (size_t half = 0; half < 2; ++half) {
                LogWrite("ColorGroup[%d]:", int(kLedPageSets[page][half]));
                LogHex(bytes.data() + half * kKbColourSetBytes, kKbColourSetBytes, int(kKbLeds));
            }
        }
        const uint8_t address = uint8_t(first + page * 4);
        if (!SetLedMatrix(ctx.drv, bytes, address)) {
            LogWrite("SetLedMatrix(0x%X), err=0x%x", unsigned(address), unsigned(ctx.drv.LastError()));
            if (!GoOn()) return false;
        }
        Sleep(15);
    }
    return true;
}

void LogMatrix(const KbKeyMatrix& matrix) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(matrix.data());
    LogWrite("Key Matrix----------------------------");
    LogHex(bytes, kKbMatrixKeys * 4, 24);
    LogWrite("Fn Matrix (Single key func)----------------------------");
    LogHex(bytes + kKbFnSingleFirst * 4, kKbFnSlots * 4, 32);
    LogWrite("Fn Matrix (Fn Combo key func)----------------------------");
    LogHex(bytes + kKbFnComboFirst * 4, kKbFnSlots * 4, 32);
}

// Writes the macro pages and the key matrix; false when a write failed and the apply must stop.
bool WriteKeys(KbApplyContext& ctx) {
    const Profile& second = ctx.snapshot.Second();
    const size_t bufferSize = size_t(std::max(hwParam.nMacroBufferSize, 0));
    KbMatrixInput in;
    in.kb = &second.kb;
    in.catalogueKeys = std::span<const KeyEntry>(gVar.kb.keys, kProKbKeys);
    in.macros = &ctx.snapshot.macros;
    in.isFirstProfile = ctx.snapshot.profile.profileId == ctx.snapshot.First().profileId;
    in.profileId = second.profileId;
    in.macroBufferSize = bufferSize;
    in.macroSlots = hwParam.nMacroSlots;
    const KbMatrixBuild build = FillMatrix(in);

    // Every page that holds a written buffer goes out, whatever number of keys share them.
    const size_t pages = MacroPagesOf(build, bufferSize);
    for (size_t n = 0; n < pages; ++n) {
        const uint8_t page = uint8_t(kKbFirstMacroPage + 4 * n);
        const std::span<const uint8_t, kKbMacroPageBytes> data(build.macros.data() + n * kKbMacroPageBytes,
                                                               kKbMacroPageBytes);
        LogWrite("Macro(0x%X):", unsigned(page));
        LogHex(data.data(), data.size(), 32);
        if (!SetMacroData(ctx.drv, data, page)) {
            LogWrite("SetMacroData(%x) error, err=0x%x", unsigned(page), unsigned(ctx.drv.LastError()));
            if (!GoOn()) return false;
        }
        Sleep(15);
    }
    if (Debug()) LogMatrix(build.matrix);
    if (!SetKeyMatrix(ctx.drv, KeyMatrixBytes(build.matrix))) {
        LogWrite("SetKeyMatrix error, err=0x%x", unsigned(ctx.drv.LastError()));
        if (!GoOn()) return false;
    }
    Sleep(10);
    return true;
}

int ApplySteps(KbApplyContext& ctx, bool hasProgress) {
    const ApplySnapshot& snap = ctx.snapshot;
    KbSendAccess(ctx.drv);  // a keyboard that already granted access answers as well without it

    OnboardCfg cfg{};
    if (!GetProfile(ctx.drv, cfg)) {
        LogWrite("GetProfile error, err=0x%x", unsigned(ctx.drv.LastError()));
        if (!GoOn()) return 0;
    } else if (Debug()) {
        LogOnboard(cfg, "Cfg(Load-Global):", "Cfg(Load-Pro1):", nullptr);
    }

    // The first on-board profile's brightness and speed are cleared on the keyboard first, and
    // only when this apply writes the lighting: the final write below fills them again. An
    // apply of the keys or the game groups alone never writes the record, so it cannot leave
    // the keyboard dark and still until the next full apply.
    const bool writesLighting = (ctx.flags & APPLY_GENERAL) != 0;
    if (writesLighting) {
        cfg[kOnboardPro1 + 5] = 0;
        cfg[kOnboardPro1 + 6] = 0;
        SetProfile(ctx.drv, cfg);
        Sleep(20);
    }

    const bool applyingFirst = snap.profile.profileId == snap.First().profileId;
    cfg[0] = ctx.resetPending || applyingFirst ? 0 : 1;

    if (writesLighting) {
        const int effectNum = gVar.kb.EffectNum;
        FillOnboardProfile(snap.First().kb, effectNum, OnboardProfile(cfg, kOnboardPro1));
        FillOnboardProfile(snap.Second().kb, effectNum, OnboardProfile(cfg, kOnboardPro2));
        if (hasProgress) PostApplyProgress(ctx.progress, ctx.progressMsg, 40);
    }

    if ((ctx.flags & APPLY_LEDMATRIX) && int64_t(snap.Second().kb.curLedMode) == int64_t(gVar.kb.EffectNum) - 2) {
        if (!WriteLedMatrix(ctx)) return 0;
    }

    if (ctx.flags & APPLY_KEYS) {
        if (!WriteKeys(ctx)) return 0;
    }

    if (writesLighting) {
        if (Debug()) LogOnboard(cfg, "Cfg(Save-Global):", "Cfg(Save-Pro1):", "Cfg(Save-Pro2):");
        const int ok = SetProfile(ctx.drv, cfg);
        if (!ok) LogWrite("SetProfile error, err=0x%x", unsigned(ctx.drv.LastError()));
        Sleep(10);
        if (!ok && !GoOn()) return 0;
    }
    return 1;
}

}  // namespace

int KbApply(KbApplyContext& ctx) {
    const bool hasProgress = IsWindow(ctx.progress);
    if (!hasProgress) LogWrite("ApplySetting: hWnd=0");
    if (hasProgress) PostApplyProgress(ctx.progress, ctx.progressMsg, 20);

    const int result = ApplySteps(ctx, hasProgress);

    if (hasProgress) {
        PostApplyProgress(ctx.progress, ctx.progressMsg, 100);
        Sleep(500);
    }
    Sleep(20);
    return result;
}

}  // namespace pexon
