// Control handlers: whatever steers a glider reports heading, pitch and thrust, each -1 to 1.
#pragma once

class CHandler {
public:
    CHandler* m_pLink = nullptr;  // next handler in the menu's chain
    char* m_sName = nullptr;      // shown in the menu; allocated once, never freed
    int m_bIsUsed = 0;            // 1 while a player is built on this handler
    int m_bIsInstalled = 0;       // 1 once a one-time set-up (calibration) is done

    CHandler() = default;
    virtual ~CHandler() = default;

    // Called by the constructors of the derived handlers.
    void SetName(const char* name);

    // Called by each move of a player: writes the control values. The base writes nothing.
    virtual int GetControl(float& heading, float& pitch, float& thrust);
    // Called at every flight start for each occupied slot. The base does nothing.
    virtual void Install();
};
