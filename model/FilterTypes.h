#pragma once
// Kinds, families and slopes of an equaliser band or crossover filter, with
// the limits that the filter holds its values to.

// FilterKind
enum FilterKind : int {
    kPeaking = 0,
    kLowShelf = 1,
    kHighShelf = 2,
    kHighPass = 3,
    kLowPass = 4,
};

// FilterFamily (crossover kinds only)
enum FilterFamily : int {
    kLinkwitzRiley = 0,
    kBessel = 1,
    kButterworth = 2,
};

// Slope index s is (s + 1) * 6 dB/oct for 0..7; 8 switches a crossover off.
// Shelves use 0 (6 dB/oct) and 1 (12 dB/oct).
constexpr int kSlopeMax = 7;
constexpr int kSlopeOff = 8;

// SlopeListMode
enum SlopeListMode : int {
    kFullSlopeList = 0, // every slope, 6 to 48 dB/oct and OFF
    kShortSlopeList = 1, // slope 1 is 12 dB/oct, slope 2 is 24 dB/oct
};

// DragMode values that the crossover builders give (limits of a handle drag).
enum DragMode : int {
    kDragDefault = 0,
    kDragLocked = 5,
    kDragEffect = 6,
    kDragOutputDefault = 7,
    kDragOutputFrontRightCenter = 8,
    kDragOutputFrontLeftSurroundRight = 9,
};

constexpr int kFreqMin = 20;
constexpr int kFreqMax = 20000;
constexpr int kGainIndexMax = 400; // 0.1 dB steps from -20 dB; 200 is 0 dB
constexpr int kBandwidthIndexMax = 295; // 0.01 octave steps from 0.05 octave
constexpr double kGainMinDb = -20.0;
constexpr double kGainMaxDb = 20.0;
constexpr double kBandwidthMinOct = 0.05;
constexpr double kBandwidthMaxOct = 3.0;
