// prop_models.h - the episodes' animals and the army's truck, made in code. Each stands on the
// ground at its origin facing +Z; Paint parts take the prop's colour (fur, hide, olive paint).
//   monkey     about 1 m: body, head with a pale face and ears, arms, legs, a curled tail
//   gorilla    about 2 m: a broad chest, long arms on the knuckles, a heavy brow; it faces -Z,
//              towards a vehicle coming along a zone it stands in
//   giraffe    about 5 m: long legs, a sloping body with patches, a long neck, horns
//   armyTruck  about 7.4 m long: cab, a bed under an arched canvas, six wheels
#pragma once
#include "art/model.h"

namespace art {

Model monkeyModel();
Model gorillaModel();
Model giraffeModel();
Model armyTruckModel();

}  // namespace art
