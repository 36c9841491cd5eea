// vehicle_models.h - the garage's three vehicles and their wheels, made in code.
//
// Bodies are in the vehicle's own frame, in metres: +Z forward, +X right, +Y up, the origin
// at the vehicle's root object. They are built around the wheels the level's physics gives
// every vehicle: centres at x = +-0.85, z = +-1.35, radius 0.42, about 0.28 m below the root
// at rest, so the ground lies about 0.7 m below it. The wheels are separate models (a vehicle
// shows four, posed by its physics); a body brings only its spare wheel.
//   jeep     a light open jeep: low tub, seats, windscreen, roll bar, spare on the tail
//   pickup   a mid-size pickup: cab, open bed, roll bar with lamps, spare in the bed
//   truck    a heavy truck-like off-roader: tall glasshouse, roof rack, bull bar, snorkel
//   towedJeep the stranded jeep the towing episode pulls: a smaller jeep on its own wheels,
//            its ground 0.4 m below its origin
//   trailer  a small box trailer on one axle: boards, mudguards, an A-frame drawbar whose
//            coupler sits 2.6 m ahead of the axle; its wheels (radius 0.35, 1.8 m apart)
//            0.24 m below its origin, its ground about 0.6 m below it
// The rider sits at its origin (the seat), facing +Z: shirt in paint, hands forward.
// The wheel lies along Y like the unit cylinder (diameter 1, width 1), so a shape's size
// (0.84, 0.35, 0.84) makes a 0.42 m wheel: a tyre with tread and a five-spoke rim.
#pragma once
#include "art/model.h"

namespace art {

Model jeepModel();
Model pickupModel();
Model truckModel();
Model towedJeepModel();
Model trailerModel();
Model wheelModel();
Model riderModel();

}  // namespace art
