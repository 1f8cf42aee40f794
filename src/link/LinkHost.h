#pragma once
// What the link does to windows. The main window implements it; the link calls it from
// its tick. A link without a host (tests, tools) simply skips these effects.
class ILinkHost {
public:
    virtual ~ILinkHost() = default;
    // The first poll after the search has ended: the connect dialog goes away.
    virtual void HideConnectDialog() = 0;
    // theApp.m_bHideMain was set: hide the main window.
    virtual void HideMain() = 0;
    // theApp.m_bShowMain was set: show the main window centred (CMainDlg::ShowCentered).
    virtual void ShowMainCentered() = 0;
    // The link went down (its port failed, or a whole pass of polls brought no reply) or
    // is back (a unit answered again). Called once for each change, from the tick or
    // from the parse of received bytes.
    virtual void LinkStateChanged(bool down) { (void)down; }
};
