// model_catalogue.cpp - the names and the one-time build of each model.
#include "art/model_catalogue.h"

#include <array>
#include <memory>
#include <mutex>

#include "art/marker_models.h"
#include "art/prop_models.h"
#include "art/vehicle_models.h"

namespace art {
namespace {

// Keeps a fixed table of model names and build functions, and builds a model when it is first
// asked for. A caller turns a name into an index with modelIndex and passes that to
// catalogueModel, which keeps the result for later calls.
struct Entry {
  const char* name;
  Model (*make)();
};
// An entry's position is its index, and the first one also answers for bad indices. The array size
// must match the list: spare entries would have null names, which modelIndex would compare
// against.
constexpr std::array<Entry, 16> kModels = {{
    {"jeep", jeepModel},
    {"pickup", pickupModel},
    {"truck", truckModel},
    {"towedJeep", towedJeepModel},
    {"wheel", wheelModel},
    {"checkpoint", checkpointModel},
    {"flag", flagModel},
    {"coin", coinModel},
    {"finish", finishModel},
    {"rope", ropeModel},
    {"rider", riderModel},
    {"monkey", monkeyModel},
    {"gorilla", gorillaModel},
    {"giraffe", giraffeModel},
    {"armyTruck", armyTruckModel},
    {"trailer", trailerModel},
}};

}  // namespace

int modelIndex(const std::string& name) {
  for (size_t i = 0; i < kModels.size(); ++i)
    if (name == kModels[i].name) return static_cast<int>(i);
  return -1;
}

int modelCount() { return static_cast<int>(kModels.size()); }

const char* modelName(int index) {
  return index >= 0 && index < modelCount() ? kModels[static_cast<size_t>(index)].name : "";
}

const Model& catalogueModel(int index) {
  static std::array<std::unique_ptr<Model>, kModels.size()> built;
  static std::array<std::once_flag, kModels.size()> once;
  // An index out of range, such as the -1 of an unknown name, falls back to entry 0, the jeep.
  const auto i = static_cast<size_t>(index < 0 || index >= modelCount() ? 0 : index);
  // Each model has its own flag, so threads asking for the same one wait for a single build while
  // different models can build side by side. The pointer is not replaced afterwards, so returned
  // references stay valid.
  std::call_once(once[i], [i] { built[i] = std::make_unique<Model>(kModels[i].make()); });
  return *built[i];
}

}  // namespace art
