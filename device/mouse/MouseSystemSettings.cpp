/*
 * Brings five desktop mouse settings in line with a profile, writing and broadcasting each one on
 * its own, so an unchanged setting causes no broadcast.
 */
#include "device/mouse/MouseSystemSettings.h"

namespace pexon {

void ApplyWindowsMouseSettings(const SysMouseParams& params, SystemMouseSettings& settings) {
    if (params.doubleClickTime != settings.GetDoubleClickTime()) {
        settings.SetDoubleClickTime(params.doubleClickTime);
        // Each setter is followed by its own broadcast with the matching SPI code, so listeners
        // hear only of settings that changed.
        settings.Broadcast(SPI_SETDOUBLECLICKTIME);
    }
    if (settings.GetWheelScrollLines() != params.wheelLines) {
        settings.SetWheelScrollLines(params.wheelLines);
        settings.Broadcast(SPI_SETWHEELSCROLLLINES);
    }
    // Enhanced precision is the desktop's two-threshold acceleration.
    const MouseAcceleration precision =
        params.pointerPrecision == 1 ? MouseAcceleration{6, 10, 1} : MouseAcceleration{0, 0, 0};
    // Any pointerPrecision other than 1, 0 included, is compared against and set as the all-zero
    // triple.
    if (settings.GetMouse() != precision) {
        settings.SetMouse(precision);
        settings.Broadcast(SPI_SETMOUSE);
    }
    if (settings.GetMouseSpeed() != params.pointerSpeed) {
        settings.SetMouseSpeed(params.pointerSpeed);
        settings.Broadcast(SPI_SETMOUSESPEED);
    }
    if (settings.GetMouseTrails() != params.pointerTrails) {
        settings.SetMouseTrails(params.pointerTrails);
        settings.Broadcast(SPI_SETMOUSETRAILS);
    }
}

}  // namespace pexon
