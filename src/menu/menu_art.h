// menu_art.h - the menu's drawn pictures: the profile's flags and the garage's vehicle card.
//   UiFlag      the flag of `country` (Canada, Brazil, India, Norway) drawn as shapes; an
//               unknown country is warned about at wake and drawn as a plain white flag
//   GarageCard  the vehicle on show in the garage (MainMenu's Vehicles entry at CarIndex): its
//               name and its figures from the vehicle's own "Name" and "Figures" texts, and a
//               lock while the vehicle is still for sale (the Buy button shows); nothing
//               without a MainMenu or a vehicle on show
// Both are widgets (widget_table.h) that only draw and take no touches.
#pragma once
#include <string>

#include "engine/component.h"

class UiFlag : public eng::Component {
 public:
  std::string country;
  void awake() override;
};

class GarageCard : public eng::Component {};
