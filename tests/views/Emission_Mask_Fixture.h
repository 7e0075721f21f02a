#pragma once
// The window of gate spectra under their masks, on the shared two-gate fixture,
// with the default masks: the OFDM 20 MHz mask is in force on a +-35 MHz axis.

#include "Two_Gate_Fixture.h"
#include "config/Graph_Requests.h"
#include "config/TestSetupForm.h"
#include "views/Spectral_Profiles.h"

#include <cmath>
#include <vector>

class Emission_Mask_Fixture : public Two_Gate_Fixture<Spectral_Profiles> {
 protected:
  Emission_Mask_Fixture() {
    Use_Standard("G", 1, "54");
    // The default masks with DSSS mask 1 chosen, as a start without an instrument has them.
    Spectral_Masks::Setup_Spectrum_Masks();
    Test_Config.Spectral_Mask_Selection = 1;
    Open();
    QObject::connect(view.get(), &Spectral_Profiles::Masks_Requested, &Graph_Requests::Set_DSSS_Masks);
  }
  ~Emission_Mask_Fixture() override {
    view.reset();
  }

  static void Use_Standard(const char* code, int index, const char* rate, const char* ppdu = "20MHZ") {
    Test_Config.WLAN_Std_Code = code;
    Test_Config.Std_Index = index;
    Test_Config.Data_Rate = rate;
    Test_Config.N_PPDU_Format = std::string(code) == "N" ? "HTMF" : "NONHT";
    Test_Config.N_PPDU_Type = ppdu;
  }

  // An OFDM-like spectrum of `n` points: a flat top at `top` dB within +-9 MHz of
  // the centre, skirts falling 1.5 dB per MHz, a floor at `top` - 60.
  static std::vector<float> Spectrum(int n, float top = -10.0f) {
    std::vector<float> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const double f = -35.0 + 70.0 * i / (n - 1);
      const double skirt = std::max(0.0, std::fabs(f) - 9.0) * 1.5;
      values[static_cast<std::size_t>(i)] =
          static_cast<float>(std::max(top - skirt, top - 60.0) + 0.2 * std::sin(i * 0.9));
    }
    return values;
  }
};
