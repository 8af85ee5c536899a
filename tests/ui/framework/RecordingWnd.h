// Test windows that write down every message they handle.
#pragma once

#include "ui/framework/VxDialog.h"
#include "ui/framework/VxWnd.h"

#include <QThread>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pexon::test {

struct Received {
    std::uint32_t msg = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    QThread* pThread = nullptr;
};

// Keeps the messages that match the filter (all but mouse moves and leaves by default:
// the offscreen platform sends those whenever a window appears under the pointer).
inline bool IsPointerNoise(std::uint32_t msg) { return msg == WM_MOUSEMOVE || msg == WM_MOUSELEAVE; }

template <typename Base>
class CRecording : public Base {
public:
    using Base::Base;

    std::vector<Received> received;
    // Runs first for every message; returns a result to stop default handling.
    std::function<std::optional<std::intptr_t>(std::uint32_t, std::uintptr_t, std::intptr_t)> onMessage;

    std::vector<Received> Messages(std::uint32_t msg) const {
        std::vector<Received> found;
        for (const Received& r : received) {
            if (r.msg == msg) found.push_back(r);
        }
        return found;
    }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (!IsPointerNoise(msg)) {
            received.push_back({msg, wParam, lParam, QThread::currentThread()});
        }
        if (onMessage) {
            if (const auto result = onMessage(msg, wParam, lParam)) {
                return *result;
            }
        }
        return Base::WindowProc(msg, wParam, lParam);
    }
};

using CRecordingWnd = CRecording<CVxWnd>;
using CRecordingDialog = CRecording<CVxDialog>;

}  // namespace pexon::test
