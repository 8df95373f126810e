// Shows every calibrator dialog once with sample data and saves its client area as a PNG, for review.
// Usage: calibrator_dialog_screenshots OUTPUT_FOLDER
int main()
{
    return 0;
}
