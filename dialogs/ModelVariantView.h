#pragma once
// What the model selection dialog needs of the main view: its model variant
// (0 or 1) and the adaptation of the surface to a variant. The main view
// implements it; the dialog holds it without owning it. User-interface thread.

class IModelVariantView
{
public:
    virtual int GetModelVariant() const = 0;
    virtual void SetModelVariant(int variant) = 0;
    // Adapts the surface and the centre output's crossover to the variant.
    virtual void ApplyModelVariant(int variant) = 0;

protected:
    ~IModelVariantView() = default;
};
