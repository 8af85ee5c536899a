/*
 * Presents the virtual devices through the HID backend interface, reading and writing every
 * device's state in the shared store folder. FindCollections parses each plugged device's
 * descriptor into one candidate per top-level collection. Open checks the record again and makes a
 * port bound to the record's generation and input sequence at that moment. Exchanges on a port
 * update the record through the store and take the device's configured pause afterward, while
 * ReadInput waits on a folder watch for new input records. Device arrival and removal come from a
 * CSimWatcher built on the same folder.
 */
#include "hidport/sim/SimBackend.h"

#include <poll.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <tuple>

#include "hidport/Backend.h"
#include "hidport/DeviceText.h"
#include "hidport/sim/SimDescriptor.h"
#include "hidport/sim/SimStore.h"
#include "hidport/sim/SimWatch.h"

namespace pexon::sim {

namespace {

using hid::CollectionCandidate;
using hid::ReportType;

std::mutex g_sleepLock;
std::function<void(uint32_t)> g_sleep;

// A zero pause returns at once, without sleeping or touching the hook.
void ExchangePause(uint32_t ms) {
    if (ms == 0) return;
    std::function<void(uint32_t)> sleep;
    {
        std::lock_guard guard(g_sleepLock);
        // The hook is copied under the lock and called outside it, so a slow hook never blocks
        // SetExchangeSleepForTesting.
        sleep = g_sleep;
    }
    if (sleep) sleep(ms);
    else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Complain(const std::string& error) { std::fprintf(stderr, "hidport: %s\n", error.c_str()); }

// One open collection of a virtual device. It belongs to one plugging of the device: once the
// device is unplugged (or replugged) every exchange fails with ENODEV, as a handle to a
// removed device does.
class CSimPort : public hid::CHidPort {
public:
    // Starting from the record's input sequence at open means reports queued before the port was
    // opened are never delivered to it.
    CSimPort(CSimStore store, SimKind kind, const CollectionCandidate& candidate, uint32_t generation, uint64_t inputSeq,
             std::u16string product)
        : m_store(std::move(store)), m_kind(kind), m_info(candidate.info), m_generation(generation),
          m_lastSeq(inputSeq), m_product(std::move(product)) {}

    int SetFeature(uint8_t reportId, std::span<const uint8_t> payload) override {
        // A set reports the device as changed so the store writes it back; the gets below only
        // read.
        return Exchange([&](CSimDevice& d) { return std::pair(d.SetFeature(reportId, payload), true); });
    }
    int GetFeature(uint8_t reportId, std::span<uint8_t> payload) override {
        return Exchange([&](CSimDevice& d) { return std::pair(d.GetFeature(reportId, payload), false); });
    }
    int GetInputReport(uint8_t reportId, std::span<uint8_t> payload) override {
        return Exchange([&](CSimDevice& d) { return std::pair(d.GetInputReport(reportId, payload), false); });
    }

    int ReadInput(std::span<uint8_t> report, int timeoutMs, size_t& length) override {
        length = 0;
        // m_lastSeq and the lazily made folder watch are shared by every reader, so reads on one
        // port run one at a time.
        std::lock_guard reading(m_readLock);
        if (!m_folderWatch) m_folderWatch = std::make_unique<CFolderWatch>(m_store.Folder());
        if (!m_folderWatch->ok() || !m_cancel.ok()) return EIO;
        // A negative timeout puts the deadline at now, but the deadline is never checked in that
        // case: the wait below stays -1, and the call blocks until a report, a cancel or an error
        // arrives.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
        // The first pass always reads the store; later passes read it only when Drain returns true
        // after a poll wake.
        for (bool look = true;; look = m_folderWatch->Drain()) {
            // Close takes precedence: a closed port gives EBADF even when a cancel is also
            // pending.
            if (m_cancel.Consume() || m_closed) return m_closed ? EBADF : ECANCELED;
            int error = 0;
            const std::string stored = !look ? std::string() : m_store.Read(m_kind, [&](const SimRecord& r) {
                // ENODEV once the device was unplugged, or replugged since opening, because the
                // generation then differs.
                if (!Alive(r)) {
                    error = ENODEV;
                    return;
                }
                for (const SimInput& in : r.inputs) {
                    // m_lastSeq also advances past reports of other collections, so each queued
                    // report is looked at once per port. With m_lastSeq 4 and inputs 5 (another
                    // collection's) and 6 (this one's), the call returns 6 and leaves m_lastSeq at
                    // 6.
                    if (in.seq <= m_lastSeq) continue;
                    m_lastSeq = in.seq;
                    if (!m_info.PayloadBytes(ReportType::Input, in.report[0])) continue;  // another collection's
                    // A report longer than the buffer is cut to the buffer's size. Only one report
                    // is delivered per call; later ones wait for the next call.
                    length = std::min(report.size(), in.report.size());
                    std::copy_n(in.report.begin(), length, report.begin());
                    return;
                }
            });
            if (!stored.empty()) {
                Complain(stored);
                return EIO;
            }
            if (error != 0 || length != 0) return error;
            int wait = -1;
            if (timeoutMs >= 0) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                // A timeout of 0 returns here with length 0, after one look at the store.
                if (left.count() <= 0) return 0;
                wait = static_cast<int>(left.count());
            }
            pollfd fds[2] = {{m_folderWatch->fd(), POLLIN, 0}, {m_cancel.fd(), POLLIN, 0}};
            // EINTR just goes round again, rechecking the cancel flag and the deadline.
            if (::poll(fds, 2, wait) < 0 && errno != EINTR) return EIO;
        }
    }

    void CancelRead() override { m_cancel.Raise(); }

    int ProductString(std::u16string& text) override {
        int error = 0;
        // The product text is the one captured when the port was opened; the record is read only
        // so the call fails with ENODEV once the device is gone.
        const std::string stored = m_store.Read(m_kind, [&](const SimRecord& r) { error = Alive(r) ? 0 : ENODEV; });
        if (!stored.empty()) return EIO;
        if (error == 0) text = m_product;
        return error;
    }

    void Close() override {
        m_closed = true;
        // Raising the cancel flag wakes a ReadInput blocked in poll, so it returns EBADF.
        m_cancel.Raise();
    }

private:
    bool Alive(const SimRecord& r) const { return r.plugged && r.generation == m_generation; }

    // One exchange: the device's lock is held while the device answers; the pause of a slow
    // device is taken after it is released, so the tool and other handles are not held up.
    template <typename Op>
    int Exchange(Op op) {
        if (m_closed) return EBADF;
        int error = 0;
        uint32_t pause = 0;
        const std::string stored = m_store.Update(m_kind, [&](SimRecord& r) {
            if (!Alive(r)) {
                error = ENODEV;
                return false;
            }
            pause = r.delayMs;
            // An injected failure still takes the device's pause. It is written back, so the count
            // drops by one per exchange.
            if (r.failNext > 0) {
                --r.failNext;
                error = EIO;
                return true;
            }
            bool changed = false;
            std::tie(error, changed) = op(*r.device);
            // The record is stored only after an exchange that both changed the device and
            // succeeded.
            return changed && error == 0;
        });
        // On a store error the pause is skipped.
        if (!stored.empty()) {
            Complain(stored);
            return EIO;
        }
        ExchangePause(pause);
        return error;
    }

    CSimStore m_store;
    SimKind m_kind;
    hid::CollectionInfo m_info;
    uint32_t m_generation;
    uint64_t m_lastSeq;
    std::u16string m_product;
    std::atomic<bool> m_closed{false};
    CWakeFlag m_cancel;
    std::mutex m_readLock;
    std::unique_ptr<CFolderWatch> m_folderWatch;
};

class CSimBackend : public hid::CHidBackend {
public:
    // The watcher is destroyed under the same lock WatchDevices takes.
    ~CSimBackend() override {
        std::lock_guard guard(m_watchLock);
        m_watcher.reset();
    }

    const char* Name() const override { return "virtual"; }

    std::vector<CollectionCandidate> FindCollections(uint16_t vendorId, uint16_t productId) override {
        std::vector<CollectionCandidate> found;
        const CSimStore store(CSimStore::DefaultFolder());
        // Ids must match exactly here; zero is not a wildcard.
        for (SimKind kind : kAllKinds) {
            std::optional<SimModel> model;
            const std::string error = store.Read(kind, [&](const SimRecord& r) {
                if (r.plugged && r.model.vendorId == vendorId && r.model.productId == productId) model = r.model;
            });
            if (!error.empty()) Complain(error);
            if (!model) continue;
            const hid::ParsedDescriptor parsed = hid::ParseReportDescriptor(DescriptorOf(*model));
            const std::u16string product = hid::WidenUtf8(model->product);
            // Index i is the collection's position in descriptor order. KindName(kind) is the
            // device key that Open maps back to a kind.
            for (uint32_t i = 0; i < parsed.collections.size(); ++i)
                found.push_back({vendorId, productId, KindName(kind), i, parsed.collections[i], product});
        }
        return found;
    }

    std::shared_ptr<hid::CHidPort> Open(const CollectionCandidate& candidate, int& error) override {
        const auto kind = KindFromName(candidate.deviceKey);
        if (!kind) {
            error = ENODEV;
            return nullptr;
        }
        CSimStore store(CSimStore::DefaultFolder());
        std::shared_ptr<hid::CHidPort> port;
        // ENODEV remains when the record is unplugged or now holds another model's ids.
        error = ENODEV;
        const std::string stored = store.Read(*kind, [&](const SimRecord& r) {
            if (!r.plugged || r.model.vendorId != candidate.vendorId || r.model.productId != candidate.productId) return;
            port = std::make_shared<CSimPort>(store, *kind, candidate, r.generation, r.inputSeq, candidate.product);
            error = 0;
        });
        if (!stored.empty()) {
            Complain(stored);
            error = EIO;
            return nullptr;
        }
        return port;
    }

    bool WatchDevices(hid::DeviceEventSink sink) override {
        std::lock_guard guard(m_watchLock);
        // Any earlier watcher is dropped first; an empty sink just stops watching and counts as
        // success.
        m_watcher.reset();
        if (!sink) return true;
        m_watcher = std::make_unique<CSimWatcher>(CSimStore(CSimStore::DefaultFolder()), std::move(sink));
        // A watcher that failed to start is discarded, and false is returned.
        if (!m_watcher->Started()) m_watcher.reset();
        return m_watcher != nullptr;
    }

private:
    std::mutex m_watchLock;
    std::unique_ptr<CSimWatcher> m_watcher;
};

}  // namespace

void SetExchangeSleepForTesting(std::function<void(uint32_t ms)> sleep) {
    std::lock_guard guard(g_sleepLock);
    g_sleep = std::move(sleep);
}

}  // namespace pexon::sim

namespace pexon::hid {

CHidBackend& HidBackend() {
    // There is one backend per process, built on the first call.
    static sim::CSimBackend backend;
    return backend;
}

}  // namespace pexon::hid
