/*
 * The HID access library: finds a device's HID collections by USB vendor and product id and
 * moves feature and input reports. The program loads it at run time; two builds share this
 * interface: libhidport.so talks to hidraw nodes, libhidport-sim.so to the virtual devices.
 *
 * Collections. Each top-level collection of a device's report descriptor is opened on its own,
 * as Windows presents it. Its report lengths are those of its largest report of each type in
 * bytes plus one byte for the report id; the id byte is counted even when the device uses no
 * report ids (it is then 0 in every buffer).
 *
 * Buffers. Byte 0 of every report buffer is the report id, the payload follows, and every
 * length counts the id byte. A buffer shorter than the report fails (EINVAL); a longer
 * one is accepted: SetFeature sends the report's own length, GetFeature fills that many bytes
 * and leaves the rest of the buffer as it was.
 *
 * Results. Functions return 1 on success and 0 on failure unless stated otherwise; after a
 * failure HidGetLastError() gives an errno value for this thread (ENODEV: the device is gone;
 * EBADF: the handle is not open; EINVAL: bad arguments or a report the collection does not
 * have; ECANCELED: the read was cancelled; EIO and others: the exchange failed).
 *
 * Threads. Every function may be called from any thread. A handle may be closed while other
 * threads are inside calls on it: those calls end (a pending read at once, with ECANCELED or
 * EBADF), the memory behind the handle stays valid until the last of them has returned, and
 * every later call with that handle value fails with EBADF. Handle values are never reused
 * within a process.
 *
 * Trace. With PEXON_HID_TRACE=FILE, every exchange appends one line to FILE:
 * "VVVV:PPPP OP ID HEX" (vendor:product in lower-case hex; OP SET, GET, IN or ERR; ID the
 * report id as two hex digits; HEX the payload without the id byte, lower-case, no blanks; for
 * ERR the request that failed).
 */
#ifndef PEXON_HIDPORT_H
#define PEXON_HIDPORT_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define HIDPORT_API __attribute__((visibility("default")))
#else
#define HIDPORT_API
#endif

typedef void* HIDPORT_HANDLE;

/* A collection filter. Called once per top-level collection that has the vendor, product and
 * usage asked for, in descriptor order; returns non-zero to accept it.
 *   collectionIndex  0-based index of the collection in its device's report descriptor
 *   inputLength      input report length, id byte included (0: no input report)
 *   outputLength     output report length, id byte included (0: no output report)
 *   featureLength    feature report length, id byte included (0: no feature report) */
typedef int32_t (*DeviceFilter)(uint32_t collectionIndex, uint32_t inputLength, uint32_t outputLength,
                                uint32_t featureLength);

/* Opens the first matching collection the filter accepts; null when there is none.
 *   usagePage, usage  the collection's usage page and usage (0 matches any)
 *   deviceText        wide text containing "VID_xxxx&PID_xxxx" (hex, any case)
 *   filter            may be null (accept the first match)
 *   reserved5, reserved6  ignored
 *   debug             non-zero: every collection looked at is described on standard error
 *   desiredAccess     ignored: collections are always opened for reading and writing
 *   flags             ignored: reads are always cancellable (see ReadInputReport)
 *   outCount          may be null; receives the number of collections that had the vendor,
 *                     product and usage asked for, whether the filter took them or not */
HIDPORT_API HIDPORT_HANDLE OpenHidDevice(uint32_t usagePage, uint32_t usage, const char16_t* deviceText,
                                         DeviceFilter filter, uint32_t reserved5, uint32_t reserved6,
                                         uint32_t debug, uint32_t desiredAccess, uint32_t flags,
                                         uint32_t* outCount);

HIDPORT_API int32_t SetFeature(HIDPORT_HANDLE handle, const uint8_t* buffer, uint32_t length);
/* buffer[0] holds the report id on entry; the payload follows it on return. */
HIDPORT_API int32_t GetFeature(HIDPORT_HANDLE handle, uint8_t* buffer, uint32_t length);
/* Reads the current input report buffer[0] through the control channel. */
HIDPORT_API int32_t GetInputReport(HIDPORT_HANDLE handle, uint8_t* buffer, uint32_t length);
/* The USB product string, cut to fit and always terminated (length in characters). */
HIDPORT_API int32_t GetProductString(HIDPORT_HANDLE handle, char16_t* buffer, uint32_t length);

/* Closes the handle; returns 0 for a handle that is not open. */
HIDPORT_API int32_t CloseHidDevice(HIDPORT_HANDLE handle);

/* Waits up to timeoutMs (negative: no limit) for the next input report of this collection.
 * Returns the number of bytes stored (report id in byte 0), 0 on time-out, -1 on failure. A
 * report longer than the buffer is cut. Only reports that arrive after the handle was opened
 * are delivered. */
HIDPORT_API int32_t ReadInputReport(HIDPORT_HANDLE handle, uint8_t* buffer, uint32_t length, int32_t timeoutMs);
/* Ends a ReadInputReport waiting on this handle with ECANCELED. A cancel made while no read
 * is waiting is kept and ends the next read at once, so a thread told to stop between two
 * reads never blocks. */
HIDPORT_API int32_t CancelInputRead(HIDPORT_HANDLE handle);

enum {
    HIDPORT_DEVICE_ARRIVED = 0x8000,
    HIDPORT_DEVICE_REMOVED = 0x8004
};

/* Called on the library's own thread for every device that arrives or leaves; deviceName
 * contains "USB#VID_xxxx&PID_xxxx" (upper-case hex) and is valid during the call only. */
typedef void (*HidDeviceCallback)(int32_t event, const char16_t* deviceName, void* context);

/* Returns a registration number (> 0), or 0 when monitoring cannot start. */
HIDPORT_API int32_t RegisterDeviceCallback(HidDeviceCallback callback, void* context);
/* After it returns the callback is not running and is never called again (unless it is called
 * from inside that same callback, which is allowed). */
HIDPORT_API int32_t UnregisterDeviceCallback(int32_t registration);

/* errno value of this thread's last failed call. */
HIDPORT_API int32_t HidGetLastError(void);

/* "hidraw" or "virtual": which build is loaded, for the program's log. */
HIDPORT_API const char* HidBackendName(void);

#ifdef __cplusplus
}
#endif

#endif /* PEXON_HIDPORT_H */
