/*
 * Hands back the reservation last set, or none before that, and signals when it changes.
 */
#pragma once

#include "platform/DockPlace.h"

namespace quorvel {

// A place held in memory, for tests.
class MemoryDockPlace : public DockPlace {
    Q_OBJECT

public:
    using DockPlace::DockPlace;
    std::optional<DockReservation> reservation() const override { return reservation_; }
    void setReservation(std::optional<DockReservation> reservation) {
        // Setting an equal value emits nothing, so listeners hear real changes only.
        if (reservation == reservation_) return;
        reservation_ = reservation;
        emit changed();
    }

private:
    std::optional<DockReservation> reservation_;
};

}  // namespace quorvel
