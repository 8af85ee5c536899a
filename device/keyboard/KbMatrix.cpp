#include "device/keyboard/KbMatrix.h"

#include <algorithm>
#include <bitset>

#include "app/Log.h"
#include "device/keyboard/KbKeyCode.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"

namespace pexon {
namespace {

bool ValidFnSlot(int32_t slot) { return slot >= 0 && size_t(slot) < kKbFnSlots; }

// The Fn slot a key really uses: -1 for none, and for a slot the matrix has no room for.
int32_t UsableFnSlot(const KeyEntry& catalogueKey) {
    const int32_t slot = catalogueKey.nFnSlot;
    if (slot == -1 || ValidFnSlot(slot)) return slot;
    LogWrite("Error: nFnSlot=%d, MatrixInx=%d", slot, catalogueKey.nMatrixIndex);
    return -1;
}

// The keys whose Fn-layer function was written to the Fn combination table.
using FnWritten = std::bitset<kProKbKeys>;

FnWritten PlaceKeys(const KbMatrixInput& in, KbMatrixBuild& out) {
    FnWritten fnWritten;
    std::bitset<kKbMatrixKeys> taken;
    for (size_t i = 0; i < kProKbKeys && i < in.catalogueKeys.size(); ++i) {
        const KeyEntry& key = in.kb->keys[i];
        if (key.funid == 0) continue;
        const uint32_t code = KbKeyCode(key, in.macros);
        const int32_t mi = in.catalogueKeys[i].nMatrixIndex;
        if (code == kNoKeyCode) {
            PostPlainBox(u"Warning", FormatU16("Get Invaild keycode, key index=%d, MatrixInx=%d", int(i), mi));
            continue;
        }
        if (mi < 0 || size_t(mi) >= kKbMatrixKeys) {
            LogWrite("Error: nMatrixInx=%d", mi);
            continue;
        }
        if (taken[size_t(mi)]) {
            LogWrite("Error: Matrix[ %d ]=0x%x", mi, out.matrix[size_t(mi)]);
            continue;
        }
        taken[size_t(mi)] = true;
        const int32_t slot = UsableFnSlot(in.catalogueKeys[i]);
        if (slot < 0) {
            out.matrix[size_t(mi)] = code;
            continue;
        }
        const uint32_t fnCode = KbKeyCode(FnFunctionOf(key), in.macros);
        const bool fnHasCode = fnCode != kNoKeyCode;
        // This key keeps its own code; its Fn entry is written only for the second on-board
        // profile's matrix.
        if (code == 0x4C) {
            out.matrix[size_t(mi)] = code;
            if (in.isFirstProfile || !fnHasCode) continue;
        } else if (!fnHasCode) {
            continue;
        } else {
            out.matrix[size_t(mi)] = 0x02000000u + uint32_t(slot);
        }
        out.matrix[kKbFnSingleFirst + size_t(slot)] = code;
        out.matrix[kKbFnComboFirst + size_t(slot)] = fnCode;
        fnWritten[i] = true;
    }

    for (const KeyEntry& gesture : in.kb->gestures) {
        const uint32_t code = KbKeyCode(gesture, in.macros);
        if (code == kNoKeyCode || gesture.nMatrixIndex < 0 || size_t(gesture.nMatrixIndex) >= kKbMatrixKeys) continue;
        out.matrix[size_t(gesture.nMatrixIndex)] = code;
    }
    return fnWritten;
}

void PlaceMacros(const KbMatrixInput& in, const FnWritten& fnWritten, KbMatrixBuild& out) {
    LogWrite("Kd hwParam.nMacroBufferSize = %d", int(in.macroBufferSize));
    if (in.macros == nullptr) return;
    const int limit = KbMacroBufferLimit(in.macroSlots, in.macroBufferSize);
    std::bitset<kKbMacroAreaBytes / 8 + 1> converted;

    // The 132 keys and the 7 gesture keys (log layers 0 and 1), then the Fn-layer functions
    // of the keys (log layer 2): those have a macro code in the Fn combination table, and
    // without a buffer of their own a macro run only there would never be sent.
    const size_t total = kProKbKeys + kProGestures + kProKbKeys;
    for (size_t n = 0; n < total; ++n) {
        const bool isGesture = n >= kProKbKeys && n < kProKbKeys + kProGestures;
        const bool isFnLayer = n >= kProKbKeys + kProGestures;
        const size_t index = isGesture ? n - kProKbKeys : isFnLayer ? n - kProKbKeys - kProGestures : n;
        const KeyEntry key = isGesture ? in.kb->gestures[index] : isFnLayer ? FnFunctionOf(in.kb->keys[index]) : in.kb->keys[index];
        if (KindOf(key.funid) != kKindMacro) continue;
        // An Fn-layer macro counts only where PlaceKeys wrote the key's Fn combination word.
        if (isFnLayer && !fnWritten[index]) continue;
        const int layer = isFnLayer ? 2 : isGesture ? 1 : 0;
        MacroRecord* macro = in.macros->FindById(key.dwMacroId);
        if (macro == nullptr) {
            LogWrite("Key[%d][%d] Set To Macro NULL", layer, int(index));
            continue;
        }
        LogWrite("Key[%d][%d] Set To Macro %s(0x%08x), Macro_Buffer_ID=%d", layer, int(index),
                 Utf16ToUtf8(MacroName(*macro)).c_str(), macro->dwMacroId, int(macro->dwBufferId));
        const bool fromCatalogue = !isGesture && index < in.catalogueKeys.size();
        const int32_t mi = fromCatalogue ? in.catalogueKeys[index].nMatrixIndex : key.nMatrixIndex;
        if (mi < 0 || size_t(mi) >= kKbMatrixKeys) {
            PostPlainBox(u"Warning", u"Matrix inx warning");
            continue;
        }
        const int32_t slot = fromCatalogue ? UsableFnSlot(in.catalogueKeys[index]) : -1;
        const size_t target = isFnLayer   ? kKbFnComboFirst + size_t(slot)
                              : slot >= 0 ? kKbFnSingleFirst + size_t(slot)
                                          : size_t(mi);
        if (macro->dwBufferId < 1 || int64_t(macro->dwBufferId) > limit) {
            const int id = in.macros->NextFreeBufferId(limit);
            if (id < 0) {
                // A macro code whose buffer field is left at 0 would play buffer 1, another
                // key's macro: the key is switched off instead.
                out.matrix[target] = 0;
                LogWrite("Macro buffers full: Key[%d][%d] gets no macro", layer, int(index));
                continue;
            }
            macro->dwBufferId = uint32_t(id);
            LogWrite("New Assign Buffer_ID= %d", id);
        }
        const size_t buffer = macro->dwBufferId;
        if (!converted[buffer]) {
            // A buffer number left over from elsewhere is filled here too, so no key points
            // at an empty buffer.
            const size_t at = (buffer - 1) * in.macroBufferSize;
            KbMacroToDevice(*macro, std::span(out.macros).subspan(at, in.macroBufferSize), in.macroBufferSize);
            converted[buffer] = true;
            out.lastBuffer = std::max(out.lastBuffer, int(buffer));
        }
        out.matrix[target] = (out.matrix[target] & ~0xFFu) | uint32_t(buffer - 1);
        LogWrite("Matrix[%d][%d] = 0x%08x", layer, int(target), out.matrix[target]);
        ++out.macroKeys;
    }
}

}  // namespace

KbMatrixBuild FillMatrix(const KbMatrixInput& in) {
    KbMatrixBuild out;
    LogWrite("FillMatrix 0x%08X---------------------------------------", in.profileId);
    if (in.kb == nullptr) return out;
    const FnWritten fnWritten = PlaceKeys(in, out);
    PlaceMacros(in, fnWritten, out);
    LogWrite("Gest------");
    for (const KeyEntry& gesture : in.kb->gestures) {
        if (gesture.nMatrixIndex >= 0 && size_t(gesture.nMatrixIndex) < kKbMatrixKeys)
            LogWrite("Matrix[%d] = 0x%08x", gesture.nMatrixIndex, out.matrix[size_t(gesture.nMatrixIndex)]);
    }
    if (in.macros != nullptr) {
        for (MacroRecord& macro : *in.macros) macro.dwBufferId = 0;
    }
    return out;
}

size_t MacroPagesOf(const KbMatrixBuild& build, size_t macroBufferSize) {
    const size_t bytes = size_t(build.lastBuffer) * macroBufferSize;
    return std::min((bytes + kKbMacroPageBytes - 1) / kKbMacroPageBytes, kKbMacroPages);
}

}  // namespace pexon
