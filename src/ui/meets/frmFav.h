#pragma once

#include "core/meets/Favorites.h"
#include "ui/widgets/RowTableModel.h"

#include <QDialog>
#include <QList>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;

namespace Ui {
class frmFav;
}

namespace kvr {

class Workspace;

// The favourite filters: "Name", "Meet Type", "Course" and a narrow empty column; the default
// favourite's row is shown in the selection colours.
class FavoriteListModel : public RowTableModel<meets::FavoriteRow> {
    Q_OBJECT
public:
    enum Column { FavName, FavMeetType, FavCourse, Spare, ColumnCount };
    explicit FavoriteListModel(QObject* parent = nullptr) : RowTableModel(columns(), parent) {}
    static QList<GridColumn> columns();
    void setRows(QList<meets::FavoriteRow> rows, const QString& defaultName) {
        resetRows(std::move(rows), [&] { m_default = defaultName; });
    }
    void setDefault(const QString& defaultName) {
        m_default = defaultName;
        columnsChanged(0, ColumnCount - 1);
    }
    int rowOf(const QString& name) const;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QString m_default;
};

// "Favorite Defaults": adds, edits and deletes favourite filters (a meet type and a course under a
// name) and sets or clears the default one. Modal.
class frmFav : public QDialog {
    Q_OBJECT
public:
    explicit frmFav(Workspace& ws, QWidget* parent = nullptr);
    ~frmFav() override;

public slots:
    // Closing (Exit, Esc, Alt+C, the close box) first asks about a missing default.
    void reject() override;

private:
    void SetFavorite(bool set);
    void ShowFavorite();
    void HideGrid(bool showGrid);
    void Add();
    void Edit();
    void Save();
    void DeleteOneFavorite();

    int selectedRow() const;
    void selectRow(int row);
    const QList<meets::FavoriteRow>& rows() const { return m_model->rows(); }

    QTableView* TDBGFav = nullptr;
    QGroupBox* SSFFav = nullptr;
    QLineEdit* txtFavorite = nullptr;
    QComboBox* CSCboMeetType = nullptr;
    QComboBox* CSCboCourse = nullptr;
    QLabel* lblFavorite = nullptr;

    void ConfigureFavoriteGrid();
    void read(const QString& positionOn);
    void ClearFields();
    void LoadFields();

    Workspace& m_ws;
    FavoriteListModel* m_model = nullptr;
    QStackedWidget* m_stack = nullptr;
    bool m_editing = false;
    QString m_editedName;
    std::unique_ptr<Ui::frmFav> m_ui;
};

} // namespace kvr
