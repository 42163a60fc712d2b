#pragma once

namespace fl {

// Where a soldier's death is reported: the mission's wave manager registers itself
// (ServiceSlot<NPCDeathReceiver>) so the soldiers need not know it.
class NPCDeathReceiver {
  public:
    virtual void OnAIDie(int factionNo) = 0;
    virtual void Check_If_All_Enemies_Dead() = 0;

  protected:
    ~NPCDeathReceiver() = default;
};

}  // namespace fl
