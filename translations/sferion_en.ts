<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CommandLine</name>
    <message>
        <source>Сферион: гравитационная задача N тел в трёх измерениях.</source>
        <translation>Sferion: the gravitational N-body problem in three dimensions.</translation>
    </message>
    <message>
        <source>Язык интерфейса: ru или en (запоминается).</source>
        <translation>Interface language: ru or en (remembered).</translation>
    </message>
    <message>
        <source>Файл исходных данных: загрузить и принять.</source>
        <translation>An initial-data file to load and commit.</translation>
    </message>
    <message>
        <source>--lang: ru или en</source>
        <translation>--lang: ru or en</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Δt = %1 с</source>
        <translation>Δt = %1 s</translation>
    </message>
    <message>
        <source>Начало координат</source>
        <translation>World origin</translation>
    </message>
    <message>
        <source>Центр масс</source>
        <translation>Centre of mass</translation>
    </message>
    <message>
        <source>Тело</source>
        <translation>Body</translation>
    </message>
    <message>
        <source>Время: %1</source>
        <translation>Time: %1</translation>
    </message>
    <message>
        <source>Шагов: %1 по %2 с, ×%3</source>
        <translation>Steps: %1 × %2 s, ×%3</translation>
    </message>
    <message>
        <source>%1 шаг/с</source>
        <translation>%1 steps/s</translation>
    </message>
    <message>
        <source>пауза</source>
        <translation>paused</translation>
    </message>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>мин</source>
        <translation>min</translation>
    </message>
    <message>
        <source>ч</source>
        <translation>h</translation>
    </message>
    <message>
        <source>сут</source>
        <translation>days</translation>
    </message>
    <message>
        <source>лет</source>
        <translation>years</translation>
    </message>
    <message>
        <source>Тела «%1» и «%2» встретились на шаге %3: движение остановлено (Home — к началу)</source>
        <translation>Bodies “%1” and “%2” met at step %3: the run has stopped (Home goes back to the start)</translation>
    </message>
    <message>
        <source>Положение тела «%1» перестало быть числом на шаге %3: движение остановлено (Home — к началу)</source>
        <translation>The position of body “%1” stopped being a number at step %3: the run has stopped (Home goes back to the start)</translation>
    </message>
    <message>
        <source>Пуск / пауза</source>
        <translation>Run / pause</translation>
    </message>
    <message>
        <source>Один шаг</source>
        <translation>One step</translation>
    </message>
    <message>
        <source>К началу</source>
        <translation>Back to the start</translation>
    </message>
    <message>
        <source>Быстрее</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>Медленнее</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>Показать всё</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Показания</source>
        <translation>Readout</translation>
    </message>
    <message>
        <source>Следы</source>
        <translation>Trails</translation>
    </message>
    <message>
        <source>Подписи</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Открыть и принять…</source>
        <translation>Open and commit…</translation>
    </message>
    <message>
        <source>Сохранить принятое…</source>
        <translation>Save committed bodies…</translation>
    </message>
    <message>
        <source>Снимок вида…</source>
        <translation>Save view as picture…</translation>
    </message>
    <message>
        <source>Снимок с показаниями</source>
        <translation>Picture with the readout</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Длина следов</source>
        <translation>Trail length</translation>
    </message>
    <message>
        <source>%1 точек</source>
        <translation>%1 points</translation>
    </message>
    <message>
        <source>Система отсчёта</source>
        <translation>Reference frame</translation>
    </message>
    <message>
        <source>Примеры</source>
        <translation>Examples</translation>
    </message>
    <message>
        <source>Недавние файлы</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>Язык / Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Plots</translation>
    </message>
    <message>
        <source>Откройте файл .nb (Ctrl+O) или перетащите его в окно.
Примеры — в меню правой кнопки мыши.</source>
        <translation>Open an .nb file (Ctrl+O) or drop one on the window.
Examples are in the right-click menu.</translation>
    </message>
    <message>
        <source>Тела не меньше 3 пикселей</source>
        <translation>Bodies at least 3 pixels across</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Сферион %1&lt;/h3&gt;&lt;p&gt;Гравитационная задача N тел: до 254 тел, шаг предиктор-корректор, перспективный вид.&lt;/p&gt;&lt;p&gt;Лицензия: MIT.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Мышь:&lt;/b&gt; левая кнопка поворачивает сцену, колесо приближает, средняя кнопка (или Shift) сдвигает. &lt;b&gt;Клавиши:&lt;/b&gt; пробел — пуск и пауза, → — шаг, Home — к началу, + и − — скорость, A — показать всё, H — показания, T — следы, L — подписи, P — тела не меньше 3 пикселей, E — расширенная точность, Ctrl+O — открыть, Ctrl+S — сохранить, Ctrl+Shift+S — снимок вида, Ctrl+Q — выход, F1 — эта справка.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Sferion %1&lt;/h3&gt;&lt;p&gt;The gravitational N-body problem: up to 254 bodies, a predictor-corrector step, a perspective view.&lt;/p&gt;&lt;p&gt;Licence: MIT.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Mouse:&lt;/b&gt; the left button turns the scene, the wheel comes closer, the middle button (or Shift) moves across. &lt;b&gt;Keys:&lt;/b&gt; Space runs and pauses, → takes a step, Home goes back to the start, + and − change the speed, A shows all, H the readout, T trails, L labels, P bodies at least 3 pixels across, E extended precision, Ctrl+O opens, Ctrl+S saves, Ctrl+Shift+S saves a picture of the view, Ctrl+Q quits, F1 shows this.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Сферион</source>
        <translation>Sferion</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Шаг по времени</source>
        <translation>Time step</translation>
    </message>
    <message>
        <source>Наблюдатель</source>
        <translation>Observer</translation>
    </message>
    <message>
        <source>Тела</source>
        <translation>Bodies</translation>
    </message>
    <message>
        <source>Параметры тел</source>
        <translation>Body parameters</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Масса (кг)</source>
        <translation>Mass (kg)</translation>
    </message>
    <message>
        <source>Радиус (м)</source>
        <translation>Radius (m)</translation>
    </message>
    <message>
        <source>X (м)</source>
        <translation>X (m)</translation>
    </message>
    <message>
        <source>Y (м)</source>
        <translation>Y (m)</translation>
    </message>
    <message>
        <source>Z (м)</source>
        <translation>Z (m)</translation>
    </message>
    <message>
        <source>Vx (м/с)</source>
        <translation>Vx (m/s)</translation>
    </message>
    <message>
        <source>Vy (м/с)</source>
        <translation>Vy (m/s)</translation>
    </message>
    <message>
        <source>Vz (м/с)</source>
        <translation>Vz (m/s)</translation>
    </message>
    <message>
        <source>Исходные данные (*.nb)</source>
        <translation>Initial data (*.nb)</translation>
    </message>
    <message>
        <source>загрузка
загрузку</source>
        <translation>loading</translation>
    </message>
    <message>
        <source>выбор цвета</source>
        <translation>colour change</translation>
    </message>
    <message>
        <source>добавление тела</source>
        <translation>adding a body</translation>
    </message>
    <message>
        <source>удаление тела</source>
        <translation>deleting a body</translation>
    </message>
    <message>
        <source>В буфере обмена нет строк тел. Ничего не вставлено.</source>
        <translation>The clipboard holds no rows of bodies. Nothing was pasted.</translation>
    </message>
    <message>
        <source>Строка %1 в буфере обмена — не строка тела: полей через табуляцию в ней %2, а нужно 9 (название, масса, радиус, x, y, z, vx, vy, vz) или 10 (первым — цвет #RRGGBB). Ничего не вставлено.</source>
        <translation>Line %1 of the clipboard is not a row of a body: it has %2 tab-separated fields, where a row has 9 (name, mass, radius, x, y, z, vx, vy, vz) or 10 (the colour #RRGGBB first). Nothing was pasted.</translation>
    </message>
    <message>
        <source>Строка %1 в буфере обмена: «%2» — не цвет; в строке из десяти полей первое — цвет #RRGGBB или пустое. Ничего не вставлено.</source>
        <translation>Line %1 of the clipboard: “%2” is not a colour; in a row of ten fields the first is the colour #RRGGBB or empty. Nothing was pasted.</translation>
    </message>
    <message>
        <source>Строка %1 в буфере обмена, столбец «%2»: «%3» — не число. Ничего не вставлено.</source>
        <translation>Line %1 of the clipboard, column “%2”: “%3” is not a number. Nothing was pasted.</translation>
    </message>
    <message>
        <source>Копировать строки</source>
        <translation>Copy rows</translation>
    </message>
    <message>
        <source>Вставить строки</source>
        <translation>Paste rows</translation>
    </message>
    <message>
        <source>Отменить %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить %1</source>
        <translation>Redo %1</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>правка ячейки
правку ячейки</source>
        <translation>cell edit</translation>
    </message>
    <message>
        <source>Тел в таблице стало бы %1, а их может быть не больше %2. Таблица не изменена.</source>
        <translation>The table would hold %1 bodies, and it holds at most %2. The table is unchanged.</translation>
    </message>
    <message>
        <source>Тел в таблице стало бы %1, а их может быть не больше %2. Ничего не вставлено.</source>
        <translation>The table would hold %1 bodies, and it holds at most %2. Nothing was pasted.</translation>
    </message>
    <message>
        <source>вставка строк
вставку строк</source>
        <translation>pasting rows</translation>
    </message>
    <message>
        <source>расширенная точность</source>
        <translation>extended precision</translation>
    </message>
    <message>
        <source>|ΔE/E₀| &gt; %1 с t = %2, сближение «%3» и «%4» до %5 м: %6</source>
        <translation>|ΔE/E₀| &gt; %1 since t = %2, “%3” and “%4” came within %5 m: %6</translation>
    </message>
    <message>
        <source>|ΔE/E₀| &gt; %1 с t = %2, сближение «%3» и «%4» до %5 м: результат ненадёжен, %6</source>
        <translation>|ΔE/E₀| &gt; %1 since t = %2, “%3” and “%4” came within %5 m: the result is unreliable, %6</translation>
    </message>
    <message>
        <source>Одинарная точность огрубляет движение %1: %2</source>
        <translation>Single precision coarsens the motion of %1: %2</translation>
    </message>
    <message>
        <source>и ещё %1</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>уменьшите шаг</source>
        <translation>take a smaller step</translation>
    </message>
    <message>
        <source>включите расширенную точность (E) или увеличьте шаг</source>
        <translation>switch to extended precision (E) or take a longer step</translation>
    </message>
    <message>
        <source>Расширенная точность</source>
        <translation>Extended precision</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
</context>
<context>
    <name>sferion::TPlotWindow</name>
    <message>
        <source>Таблица CSV (*.csv)</source>
        <translation>CSV table (*.csv)</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Plots</translation>
    </message>
    <message>
        <source>Ошибка энергии |ΔE/E₀|</source>
        <translation>Energy error |ΔE/E₀|</translation>
    </message>
    <message>
        <source>Импульс и центр масс</source>
        <translation>Momentum and centre of mass</translation>
    </message>
    <message>
        <source>|Δp| / Σm|v₀|</source>
        <translation>|Δp| / Σm|v₀|</translation>
    </message>
    <message>
        <source>смещение центра масс, м</source>
        <translation>centre of mass drift, m</translation>
    </message>
    <message>
        <source>|ΔE/E₀|</source>
        <translation>|ΔE/E₀|</translation>
    </message>
    <message>
        <source>Расстояние между телами, м</source>
        <translation>Distance between the bodies, m</translation>
    </message>
    <message>
        <source>расстояние</source>
        <translation>distance</translation>
    </message>
    <message>
        <source>сближения</source>
        <translation>close approaches</translation>
    </message>
    <message>
        <source>Снимок PNG…</source>
        <translation>PNG picture…</translation>
    </message>
    <message>
        <source>Таблица CSV…</source>
        <translation>CSV table…</translation>
    </message>
    <message>
        <source>t, %1</source>
        <translation>t, %1</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>лет</source>
        <translation>years</translation>
    </message>
    <message>
        <source>сут</source>
        <translation>days</translation>
    </message>
    <message>
        <source>ч</source>
        <translation>h</translation>
    </message>
    <message>
        <source>мин</source>
        <translation>min</translation>
    </message>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>@xPoint %1, @yPoint м</source>
        <translation>@xPoint %1, @yPoint m</translation>
    </message>
</context>
</TS>
