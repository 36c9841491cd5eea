// model_catalogue.h - every model made in code, by the name a scene's MeshShape gives it.
//
// Models are built once, on first use, and live for the program. The names:
//   jeep, pickup, truck, towedJeep, trailer, wheel, rider  (vehicle_models.h)
//   checkpoint, flag, coin, finish, rope       (marker_models.h)
//   monkey, gorilla, giraffe, armyTruck        (prop_models.h)
#pragma once
#include <string>

#include "art/model.h"

namespace art {

// The model's index, or -1 for a name that is not one.
int modelIndex(const std::string& name);
int modelCount();
const char* modelName(int index);
// The model at `index` (0 .. modelCount() - 1).
const Model& catalogueModel(int index);

}  // namespace art
