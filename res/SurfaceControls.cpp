/*
 * Maps each control id of the surface template to the member class that takes it over, using a
 * table of inclusive id runs. SurfaceBindings returns the runs as they stand. SurfaceClassOf scans
 * them in order, so each lookup is a pass over the table.
 */
#include "res/SurfaceControls.h"

namespace res
{
namespace
{
using C = SurfaceClass;

// Runs are grouped by class, not sorted by id, and a run whose first equals its last binds a
// single id; { C::NumSpin, 2352, 2381 } covers 30 ids.
constexpr SurfaceBinding kBindings[] = {
    { C::XPButton, 1413, 1413 },
    { C::XPButton, 1944, 1953 },
    { C::XPButton, 2066, 2071 },
    { C::XPButton, 2103, 2114 },
    { C::XPButton, 2228, 2228 },
    { C::XPButton, 2246, 2250 },
    { C::XPButton, 2280, 2282 },
    { C::XPButton, 2299, 2299 },
    { C::XPButton, 2306, 2306 },
    { C::XPButton, 6050, 6059 },
    { C::XPButton, 6703, 6714 },
    { C::XPButton, 7001, 7144 },
    { C::XPButton, 8800, 8804 },
    { C::XPButton, 8914, 8925 },
    { C::NumSpin, 2226, 2226 },
    { C::NumSpin, 2352, 2381 },
    { C::NumSpin, 2610, 2627 },
    { C::NumSpin, 5501, 5501 },
    { C::NumSpin, 5503, 5503 },
    { C::NumSpin, 5518, 5518 },
    { C::NumSpin, 8610, 8622 },
    { C::NumSpin, 8646, 8649 },
    { C::NumEdit, 1004, 1006 },
    { C::NumEdit, 1008, 1012 },
    { C::NumEdit, 2225, 2225 },
    { C::NumEdit, 2332, 2334 },
    { C::NumEdit, 2339, 2339 },
    { C::NumEdit, 2341, 2348 },
    { C::NumEdit, 2351, 2351 },
    { C::NumEdit, 2384, 2387 },
    { C::NumEdit, 2580, 2597 },
    { C::NumEdit, 5351, 5351 },
    { C::NumEdit, 5500, 5500 },
    { C::NumEdit, 5502, 5502 },
    { C::NumEdit, 8630, 8642 },
    { C::BitButton, 2065, 2065 },
    { C::BitButton, 2285, 2287 },
    { C::BitButton, 2307, 2309 },
    { C::BitButton, 2321, 2331 },
    { C::BitButton, 2382, 2383 },
    { C::BitButton, 2388, 2388 },
    { C::BitButton, 3400, 3411 },
    { C::BitButton, 3415, 3415 },
    { C::BitButton, 3417, 3418 },
    { C::BitButton, 8805, 8806 },
    { C::FontStatic, 1873, 1873 },
    { C::FontStatic, 2072, 2072 },
    { C::FontStatic, 2428, 2439 },
    { C::FontStatic, 8960, 8965 },
    { C::BtnPng, 2700, 2717 },
    { C::BitmapSlider, 2227, 2227 },
    { C::BitmapSlider, 8650, 8662 },
    { C::ComBoxBtn, 2064, 2064 },
    { C::ComBoxBtn, 2400, 2400 },
    { C::ComBoxBtn, 2874, 2874 },
    { C::ComBoxBtn, 3416, 3416 },
    { C::ComBoxBtn, 5510, 5513 },
    { C::SLamp, 1404, 1409 },
    { C::SLamp, 2399, 2399 },
    { C::ComboBox, 8600, 8605 },
    { C::TransparentStatic, 1483, 1483 },
    { C::TransparentStatic, 2284, 2284 },
    { C::Static, 1970, 1970 },
    { C::Edit, 1002, 1002 },
    { C::GradientProgressCtrl, 1414, 1414 },
    { C::MyProgressCtrl, 2397, 2397 },
    { C::EnTabCtrl, 1368, 1368 },
    { C::FStatic, 1000, 1000 },
};
} // namespace

std::span<const SurfaceBinding> SurfaceBindings()
{
    return kBindings;
}

// Both ends of a run count, and the first run holding the id wins; 2353 falls in the NumSpin run
// 2352–2381. On false, memberClass keeps whatever the caller put there, so check the result before
// reading it.
bool SurfaceClassOf(UINT id, SurfaceClass& memberClass)
{
    for (const SurfaceBinding& b : kBindings) {
        if (id >= b.first && id <= b.last) {
            memberClass = b.memberClass;
            return true;
        }
    }
    return false;
}

} // namespace res
